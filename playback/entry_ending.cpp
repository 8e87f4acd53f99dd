#include "playback/entry_ending.h"

#include "playback/end_fade.h"
#include "playback/pause.h"
#include "playback/play_command.h"

#include <string>

namespace velquist {
namespace {

constexpr const char* kPostFailed = "Error posting message.";

// Ends the entry's player at its time, by the first rule that finds something: the window
// titled as the player names it; a window of the player started for this entry (a player
// that titles its window its own way); the player's own control, asked to quit; a request
// to its processes to end. The user's own player, which was handed the file, is only asked
// to stop playing.
Ending endEntryPlayer(WorkingState& state, const std::string& title, const PlayerIdentity& launched,
                      const Platform& platform, Telling telling) {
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
            if (platform.players.can(Players::Capability::ClosingAwait)) {
                platform.players.awaitClosingPlayer(launched);
            }
        } else if (telling == Telling::MessageBox) {
            platform.window.showMessage(kPostFailed, MessageStyle::Plain);
        } else {
            state.notes.emplace_back(kPostFailed);
        }
        return Ending::Closed;
    }
    if (!player.found()) {
        return Ending::Gone;
    }
    if (!player.startedByVelquist) {
        const bool stopped = platform.players.can(Players::Capability::StopRequest) &&
                             platform.players.askPlayerToStop(player.process);
        return stopped ? Ending::Stopped : Ending::Missed;
    }
    if ((platform.players.can(Players::Capability::QuitRequest) &&
         platform.players.askPlayerToQuit(player.process)) ||
        (platform.players.can(Players::Capability::EndRequest) &&
         platform.players.terminatePlayer(player.process))) {
        return Ending::Closed;
    }
    return Ending::Gone;
}

} // namespace

Ending endEntry(WorkingState& state, const Platform& platform, Telling telling) {
    endPause(state, platform);
    state.notes.clear();
    const Ending ending = endEntryPlayer(state, state.cmbSpc.currentText + " - WinSPC",
                                         state.player, platform, telling);
    // A player ended at silence keeps silent while it closes; one that was stopped, or plays
    // on, gets its volume back.
    endEndFade(state, platform,
               ending == Ending::Closed    ? SoundRestore::AfterClose
               : ending == Ending::Stopped ? SoundRestore::AfterStop
                                           : SoundRestore::AtOnce);
    // The entry has ended: its player is no longer followed, whatever happens next.
    followPlayer(state, platform, {});
    return ending;
}

void stopClock(WorkingState& state, const Platform& platform) {
    state.clock.stop();
    platform.window.setClockRunning(false);
}

} // namespace velquist
