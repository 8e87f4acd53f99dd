#pragma once

// Asking another program's window to close, the way a window's close button does.

#include "platform/platform_types.h"

namespace velquist::linux_backend {

// Asks the window `id` to close with the WM_DELETE_WINDOW protocol: through the window
// manager (_NET_CLOSE_WINDOW) when an EWMH window manager that supports it manages the
// window, else straight to the window. The program may honour or refuse it; it is never killed.
//
// False when no request could be made: no X display, the window is gone, or it does not
// take WM_DELETE_WINDOW (a window manager would answer a close request for such a window
// by killing its program, so none is sent). True once the X server has passed it on.
bool requestX11WindowClose(WindowId id);

} // namespace velquist::linux_backend
