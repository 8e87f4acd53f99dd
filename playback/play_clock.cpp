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

// The window to close at the entry's end: the one titled as the player names it, else a
// window of the player started for this entry (a player that titles its window its own way).
WindowId playerWindow(const WorkingState& state, Platform& platform) {
    const WindowId titled = platform.findWindow(state.cmbSpc.currentText + " - WinSPC");
    if (titled != 0 || !state.player.known()) {
        return titled;
    }
    return platform.findPlayerWindow(state.player);
}

} // namespace

void Timer1_Timer(WorkingState& state, Platform& platform) {
    ++state.txtSpcTimer;
    if (timeReached(state.cmbTime.currentText, state.txtSpcTimer)) {
        endPlayingEntry(state, platform);
    }
}

void stopPlaying(WorkingState& state, Platform& platform) {
    if (!state.clockOn) {
        return;
    }
    const WindowId player = playerWindow(state, platform);
    followPlayer(state, platform, {});
    stopClock(state, platform);
    if (player != 0 && !platform.postCloseRequest(player)) {
        platform.showMessage("Error posting message.", MessageStyle::Plain);
    }
}

void endPlayingEntry(WorkingState& state, Platform& platform) {
    const WindowId player = playerWindow(state, platform);
    // The entry's time is up: its player is no longer followed, whatever happens next.
    followPlayer(state, platform, {});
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
