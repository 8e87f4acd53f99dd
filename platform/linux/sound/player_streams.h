#pragma once

// Which of the sound server's playback streams are the entry's player's.

#include "platform/platform_types.h"

#include <pulse/proplist.h>

#include <string>

namespace velquist::linux_backend {

// The process whose streams, and those of the processes it started, are the player's sound:
// the process the launch started; else the running player found from the launch (the
// desktop handed the file on, or started an application by name), which asks the players on
// the session bus and so may wait: never on the window's thread. Not known when none is found.
PlayerIdentity soundingPlayer(const PlayerIdentity& launched);

// True when the stream with `properties` was opened by `player` or a process it started
// (its application.process.id; a Windows player under Wine is such a process).
bool streamOfPlayer(const pa_proplist* properties, const PlayerIdentity& player);

// The key under which the sound server remembers the stream's volume for the next stream of
// its kind (module-stream-restore.id); empty when it remembers none.
std::string restoreKey(const pa_proplist* properties);

} // namespace velquist::linux_backend
