#pragma once

// Finding another program's top-level window by its title on the X display.

#include "platform/platform_types.h"

#include <string>

namespace velquist::linux_backend {

// The top-level client window whose title equals `title` with ASCII letter case ignored;
// where several do, the one highest in the stack that belongs to `preferred` or a process it
// started, else the one highest in the stack. 0 when there is none or no X display.
//
// With an EWMH window manager the candidates are the clients it lists on the root. Without
// one they are the root's children, or, below a frame that a window manager without EWMH
// put around a client, the descendant that carries WM_STATE.
WindowId findX11Window(const std::string& title, const PlayerIdentity& preferred);

} // namespace velquist::linux_backend
