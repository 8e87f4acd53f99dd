#pragma once

// Finding the entry's player on Linux, however the desktop started it or handed it the file,
// and ending it through the control it offers on the session bus or by a request to end.

#include "platform/platform_types.h"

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

} // namespace velquist::linux_backend
