#include "form/shown_controls.h"

#include "form/position_text.h"
#include "form/window_layout.h"
#include "playback/steering.h"

namespace velquist {

ShownControls shownControls(const WorkingState& state) {
    return {
        .pauseEnabled = state.clockOn,
        .previousEnabled = canGoPrevious(state),
        .stopEnabled = state.clockOn,
        .nextEnabled = state.clockOn,
        .pauseCaption = state.paused ? kResumeCaption : kPauseCaption,
        .position = positionText(state),
    };
}

} // namespace velquist
