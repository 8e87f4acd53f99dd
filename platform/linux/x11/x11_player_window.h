#pragma once

// Finding the window of the player that was started for an entry, whatever its title.

#include "platform/platform_types.h"

namespace velquist::linux_backend {

// The top-level client window, highest in the stack, that belongs to `player` or to a
// process it started (see x11_clients.h for which windows count as clients), a main window
// before any dialog or transient window; without a window manager only windows that are
// mapped count. 0 when there is none, `player` is not known, or there is no X display.
WindowId findX11PlayerWindow(const PlayerIdentity& player);

} // namespace velquist::linux_backend
