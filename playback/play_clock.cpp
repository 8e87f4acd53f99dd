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

// Ends the entry's player at its time, by the first rule that finds something: the window
// titled as the player names it; a window of the player started for this entry (a player
// that titles its window its own way); the player's own control, asked to quit; a request
// to its processes to end. The user's own player, which was handed the file, is only asked
// to stop playing. False when nothing of the player was found: it is gone.
bool endEntryPlayer(const std::string& title, const PlayerIdentity& launched, Platform& platform) {
    WindowId window = platform.findWindow(title, launched);
    EntryPlayer player;
    if (window == 0 && launched.followable()) {
        player = platform.findEntryPlayer(launched);
        if (player.startedByVelquist) {
            window = platform.findPlayerWindow(player.process);
        }
    }
    if (window != 0) {
        if (platform.postCloseRequest(window)) {
            platform.awaitClosingPlayer(launched);
        } else {
            platform.showMessage("Error posting message.", MessageStyle::Plain);
        }
        return true;
    }
    if (!player.found()) {
        return false;
    }
    if (!player.startedByVelquist) {
        return platform.askPlayerToStop(player.process);
    }
    return platform.askPlayerToQuit(player.process) || platform.terminatePlayer(player.process);
}

} // namespace

void Timer1_Timer(WorkingState& state, Platform& platform) {
    ++state.txtSpcTimer;
    if (timeReached(state.cmbTime.currentText, state.txtSpcTimer)) {
        endPlayingEntry(state, platform);
    }
}

void endPlayingEntry(WorkingState& state, Platform& platform) {
    const bool ended =
        endEntryPlayer(state.cmbSpc.currentText + " - WinSPC", state.player, platform);
    // The entry has ended: its player is no longer followed, whatever happens next.
    followPlayer(state, platform, {});
    if (!ended) {
        stopClock(state, platform);
        return;
    }

    const auto lastIndex = static_cast<std::int64_t>(state.cmbSpc.count()) - 1;
    if (state.txtSpcCount >= lastIndex) {
        stopClock(state, platform);
        return;
    }
    ++state.txtSpcCount;
    cmdPlay_Click(state, platform);
}

void stopPlaying(WorkingState& state, Platform& platform) {
    if (!state.clockOn) {
        return;
    }
    endEntryPlayer(state.cmbSpc.currentText + " - WinSPC", state.player, platform);
    followPlayer(state, platform, {});
    stopClock(state, platform);
}

} // namespace velquist
