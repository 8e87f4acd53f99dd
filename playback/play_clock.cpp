#include "playback/play_clock.h"

#include "playback/end_fade.h"
#include "playback/play_command.h"
#include "playback/time_match.h"

#include <string>

namespace velquist {
namespace {

void stopClock(WorkingState& state, const Platform& platform) {
    state.clockOn = false;
    platform.window.setClockRunning(false);
}

// How the entry's player was ended.
enum class Ending {
    Gone,    // nothing of the player was found
    Closed,  // its window was asked to close, or it was asked to quit or end
    Stopped, // the user's own player was asked to stop playing
    Missed,  // the user's own player offers no control to stop it
};

// Ends the entry's player at its time, by the first rule that finds something: the window
// titled as the player names it; a window of the player started for this entry (a player
// that titles its window its own way); the player's own control, asked to quit; a request
// to its processes to end. The user's own player, which was handed the file, is only asked
// to stop playing.
Ending endEntryPlayer(const std::string& title, const PlayerIdentity& launched,
                      const Platform& platform) {
    WindowId window = platform.players.findWindow(title, launched);
    EntryPlayer player;
    if (window == 0 && launched.followable()) {
        player = platform.players.findEntryPlayer(launched);
        if (player.startedByVelquist) {
            window = platform.players.findPlayerWindow(player.process);
        }
    }
    if (window != 0) {
        if (platform.players.postCloseRequest(window)) {
            platform.players.awaitClosingPlayer(launched);
        } else {
            platform.window.showMessage("Error posting message.", MessageStyle::Plain);
        }
        return Ending::Closed;
    }
    if (!player.found()) {
        return Ending::Gone;
    }
    if (!player.startedByVelquist) {
        return platform.players.askPlayerToStop(player.process) ? Ending::Stopped : Ending::Missed;
    }
    if (platform.players.askPlayerToQuit(player.process) ||
        platform.players.terminatePlayer(player.process)) {
        return Ending::Closed;
    }
    return Ending::Gone;
}

// Ends the entry's player and its fade: a player ended at silence keeps silent while it
// closes; one that was stopped, or plays on, gets its volume back. True when the player was
// ended or stopped.
bool endEntry(WorkingState& state, const Platform& platform) {
    const Ending ending =
        endEntryPlayer(state.cmbSpc.currentText + " - WinSPC", state.player, platform);
    endEndFade(state, platform,
               ending == Ending::Closed    ? SoundRestore::AfterClose
               : ending == Ending::Stopped ? SoundRestore::AfterStop
                                           : SoundRestore::AtOnce);
    return ending == Ending::Closed || ending == Ending::Stopped;
}

} // namespace

void Timer1_Timer(WorkingState& state, const Platform& platform) {
    ++state.txtSpcTimer;
    if (timeReached(state.cmbTime.currentText, state.txtSpcTimer)) {
        endPlayingEntry(state, platform);
    } else {
        followEndFade(state, platform);
    }
}

void endPlayingEntry(WorkingState& state, const Platform& platform) {
    const bool ended = endEntry(state, platform);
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

void stopPlaying(WorkingState& state, const Platform& platform) {
    if (!state.clockOn) {
        return;
    }
    endEntry(state, platform);
    followPlayer(state, platform, {});
    stopClock(state, platform);
}

} // namespace velquist
