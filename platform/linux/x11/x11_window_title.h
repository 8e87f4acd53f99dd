#pragma once

// The titles of top-level windows, as UTF-8.

#include "platform/linux/x11/x11_session.h"

#include <optional>
#include <string>
#include <vector>

namespace velquist::linux_backend {

// The title of each window, in the same order: _NET_WM_NAME where it is set, else WM_NAME
// decoded as its type says (STRING is ISO 8859-1, UTF8_STRING is UTF-8, COMPOUND_TEXT is
// converted). Nothing for a window that has no readable title or is gone.
std::vector<std::optional<std::string>> readWindowTitles(const X11Session& session,
                                                         const std::vector<XWindow>& windows);

} // namespace velquist::linux_backend
