#pragma once

// The top-level client windows of a screen: the windows that other programs' titles,
// owners and close requests concern.

#include "platform/linux/x11/x11_session.h"

#include <vector>

namespace velquist::linux_backend {

struct TopLevelClients {
    std::vector<XWindow> windows; // the top of the stack first
    bool managed = false;         // listed by a running EWMH window manager
};

// With an EWMH window manager, the clients it lists on `root`. Without one, the root's
// children, or, below a frame that a window manager without EWMH put around a client, the
// descendant that carries WM_STATE.
TopLevelClients topLevelClients(const X11Session& session, XWindow root);

} // namespace velquist::linux_backend
