#include "playback/play_clock.h"

#include "playback/play_command.h"
#include "playback/time_match.h"

#include <string>

namespace velquist {
namespace {

void stopClock(WorkingState& state, Platform& platform) {
    state.clockOn = false;
    platform.setClockRunning(false);
}

} // namespace

void Timer1_Timer(WorkingState& state, Platform& platform) {
    ++state.txtSpcTimer;
    if (!timeReached(state.cmbTime.currentText, state.txtSpcTimer)) {
        return;
    }

    const WindowId player = platform.findWindow(state.cmbSpc.currentText + " - WinSPC");
    if (player == 0) {
        stopClock(state, platform);
        return;
    }
    if (!platform.postCloseRequest(player)) {
        platform.showMessage("Error posting message.", MessageStyle::Plain);
    }

    const auto lastIndex = static_cast<std::int64_t>(state.cmbSpc.count()) - 1;
    if (state.txtSpcCount >= lastIndex) {
        stopClock(state, platform);
        return;
    }
    ++state.txtSpcCount;
    cmdPlay_Click(state, platform);
}

} // namespace velquist
