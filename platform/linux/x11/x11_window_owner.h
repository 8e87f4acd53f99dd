#pragma once

// Which process a window belongs to.

#include "platform/linux/x11/x11_session.h"

#include <optional>
#include <sys/types.h>
#include <vector>

namespace velquist::linux_backend {

// The process of each window, in the same order: the _NET_WM_PID its program set, else the
// process of the client connection that made the window, as the X server's X-Resource
// extension tells it (for local clients). Nothing when neither tells it or the window is gone.
std::vector<std::optional<pid_t>> windowProcesses(const X11Session& session,
                                                  const std::vector<XWindow>& windows);

} // namespace velquist::linux_backend
