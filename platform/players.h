#pragma once

// The entry's player: started with an entry's file, found again when the entry ends, asked
// to end, and given back.

#include "platform/platform_types.h"

#include <string>

namespace velquist {

// The SPC players the program starts, and what the system can do with them.
class Players {
public:
    virtual ~Players() = default;

    // --- What the system can do -------------------------------------------------------

    // The requests a system may have no means for. The logic asks can() before making one,
    // rather than reading a refusal from a call that could never do anything.
    enum class Capability {
        QuitRequest,  // askPlayerToQuit: the players' control on the desktop can quit them
        StopRequest,  // askPlayerToStop: that control can stop them playing
        EndRequest,   // terminatePlayer: the system can ask a player's processes to end
        ClosingAwait, // awaitClosingPlayer: a closing player may take the next launch's file
    };

    // Whether this system has the means for `capability`. Without it, the request is never
    // made: it would do nothing and answer false.
    virtual bool can(Capability capability) const = 0;

    // --- Starting and finding ---------------------------------------------------------

    // Has the desktop open `path` with the program registered for SPC files, with
    // `workingDirectory` as that program's working directory.
    virtual LaunchResult openWithSpcPlayer(const std::string& path,
                                           const std::string& workingDirectory) = 0;

    // The top-level window whose title equals `title` (ASCII letter case ignored), or 0.
    // Where several do, a window of `preferred` (or of a process it started) comes first,
    // else the one highest in the stack.
    virtual WindowId findWindow(const std::string& title, const PlayerIdentity& preferred) = 0;

    // The entry's player, found from what its launch told: the process started, when it
    // still runs; else the application the desktop started by name; else the running player
    // that plays the launch's file. Not found when none of them runs. The program itself is
    // never found.
    virtual EntryPlayer findEntryPlayer(const PlayerIdentity& launched) = 0;

    // The top-level window of `player` or of a process it started (directly or further
    // down): its main window before any dialog, the one highest in the stack first; 0 when
    // there is none or `player` is not known. A window of any other process is never returned.
    virtual WindowId findPlayerWindow(const PlayerIdentity& player) = 0;

    // --- Ending -----------------------------------------------------------------------

    // Asks the window to close, politely: it may refuse. False when no request could be made.
    virtual bool postCloseRequest(WindowId window) = 0;

    // A window was asked to close for the entry that `launched` started. When the entry's
    // player would be handed the next entry's file while it closes (a player the desktop
    // starts by name, or one that keeps one copy running), waits a moment, at most a second,
    // for it to be gone, so that the file is not lost with it. Returns at once otherwise.
    virtual void awaitClosingPlayer(const PlayerIdentity& launched) = 0;

    // Asks the player, through the control that players offer the desktop, to quit (false
    // when it offers none or cannot quit) or to stop playing and keep running (false when it
    // offers none).
    virtual bool askPlayerToQuit(const PlayerIdentity& player) = 0;
    virtual bool askPlayerToStop(const PlayerIdentity& player) = 0;

    // Asks the player's process and the processes it started, those first, to end, the way
    // the system asks a program to end cleanly; never forces them. False when the player no
    // longer runs or the system has no such request.
    virtual bool terminatePlayer(const PlayerIdentity& player) = 0;

    // --- Pausing ----------------------------------------------------------------------

    // Pauses the player that `launched` started, by the first means that works: its control
    // on the desktop, when it has one that can pause; else, for a player Velquist started,
    // its process and those it started held by the system. Says which was used (None:
    // nothing could pause it).
    virtual PlayerPause pausePlayer(const PlayerIdentity& launched) = 0;

    // Starts following the pause of the player that `launched` started: each time it pauses
    // or plays again in its own window, the system tells the window (WindowHost::
    // playerPauseChanged), until it is released or another player is followed: one at a time.
    // Systems that cannot follow a player's pause do nothing.
    virtual void followPauses(const PlayerIdentity& /*launched*/) {}

    // Lets the player paused by `how` play again. A held process is always continued, also
    // before it is ended: a held process cannot take a request to close.
    virtual void resumePlayer(const PlayerIdentity& launched, PlayerPause how) = 0;

    // The entry that `player` was started for has ended: whatever the system holds to
    // follow that process is given back. The process itself is left alone.
    virtual void releasePlayer(const PlayerIdentity& player) = 0;
};

} // namespace velquist
