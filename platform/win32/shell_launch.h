#pragma once

// Opening an entry's file with the SPC player through the Windows shell.

#include "platform/platform_types.h"
#include "platform/win32/held_players.h"

#include <windows.h>

#include <string>

namespace velquist::win32 {

// Has the shell open the file at `path` with the program registered for the ".spc" class,
// running in `workingDirectory` (when not empty), with `owner` (none while nullptr) owning
// whatever the shell shows. The process started is kept in `held`, and the result names it;
// the shell names none when it handed the file to a program already running.
LaunchResult openWithSpcPlayer(const std::string& path, const std::string& workingDirectory,
                               HWND owner, HeldPlayers& held);

} // namespace velquist::win32
