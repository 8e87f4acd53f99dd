#pragma once

#include <windows.h>

namespace velquist {

// The window that owns the shell's windows when an entry's file is opened: the program's main
// window, so that whatever the shell shows for a launch belongs to it. Null (the default) for
// none; a window that no longer exists is passed as none.
void setLaunchOwner(HWND owner);

} // namespace velquist
