#pragma once

// Finding the entry's player on Linux, however the desktop started it or handed it the file,
// ending it through the control it offers on the session bus or by a request to end, and
// pausing it through that control.

#include "platform/platform_types.h"

#include <functional>
#include <string>
#include <vector>

namespace velquist::linux_backend {

// The entry's player from what its launch told (see Players::findEntryPlayer): the
// process started, while it runs with the same start time; else the owner of the bus name
// of the application started by name (when it is the user's own, only if its control says
// that it plays the launch's file: it may have refused it); else the player on the bus whose
// current track is the launch's file, one started after the launch before the user's own. A
// player counts as started by Velquist when its process began at or after the launch. The
// players on the bus are asked all at once: those that do not answer cost one short wait
// together.
EntryPlayer findLinuxEntryPlayer(const PlayerIdentity& launched);

// The player's control on the session bus (its own process's, or of a process it started)
// asked to quit or to stop; false when it has none or did not take it. A player asked to
// quit is given up to a second to be gone before the call returns.
bool askLinuxPlayerToQuit(const PlayerIdentity& player);
bool askLinuxPlayerToStop(const PlayerIdentity& player);

// A window of the entry's player was asked to close. A player started for the entry that is
// on the session bus (under the application's name the desktop started it by, or with a
// control of its own) is given up to a second to be gone: while it closes it still holds its
// names, and the next launch would hand it the next file. Returns at once for any other.
void awaitLinuxPlayerClosing(const PlayerIdentity& launched);

// What asking the entry's player to pause through its control came to.
struct ControlPause {
    EntryPlayer player;  // the entry's player, as findLinuxEntryPlayer finds it
    bool paused = false; // a control of its tree that says it can pause took the request
};

// Finds the entry's player and asks the controls of its tree (its own process's, or of a
// process it started) that say they can pause to pause. `mayAsk` is asked just before the
// first request: a caller that has stopped waiting for the answer says no, so that a request
// made too late pauses nothing that the caller does not know of.
ControlPause pauseLinuxPlayerByControl(const PlayerIdentity& launched,
                                       const std::function<bool()>& mayAsk);

// Asks the controls of the entry's player's tree that say they are paused to play again;
// false when none did.
bool playLinuxPlayerAgain(const PlayerIdentity& launched);

// The unique bus names of the controls of the entry's player's tree; none when the player is
// not found or offers no control.
std::vector<std::string> linuxPlayerControls(const PlayerIdentity& launched);

} // namespace velquist::linux_backend
