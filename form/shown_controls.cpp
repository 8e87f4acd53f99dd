/*
 * Derives the steering controls from the clock: Pause, Stop and Next follow clock.on(), the
 * caption reads Resume while paused, and the position line comes from positionText.
 */
#include "form/shown_controls.h"

#include "form/position_text.h"
#include "form/window_layout.h"
#include "playback/steering.h"

namespace velquist {

ShownControls shownControls(const WorkingState& state) {
    return {
        .pauseEnabled = state.clock.on(),
        .previousEnabled = canGoPrevious(state),
        .stopEnabled = state.clock.on(),
        .nextEnabled = state.clock.on(),
        .pauseCaption = state.clock.paused() ? kResumeCaption : kPauseCaption,
        .position = positionText(state),
    };
}

} // namespace velquist
