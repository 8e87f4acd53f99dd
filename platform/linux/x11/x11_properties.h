#pragma once

// Reading the window properties that tell clients, titles and the window manager apart.

#include "platform/linux/x11/x11_session.h"

#include <optional>
#include <string>
#include <vector>

namespace velquist::linux_backend {

// A property of 8-bit items: its type and bytes.
struct TextProperty {
    XAtom type = 0;
    std::string bytes;
};

// Asks for a property without waiting; read the answer with one of the functions below.
// `type` 0 accepts any type.
struct PendingProperty {
    unsigned int sequence = 0;
};
PendingProperty requestProperty(const X11Session& session, XWindow window, XAtom property,
                                XAtom type);

// The answer as 8-bit text; nothing when the property is missing, of another type than
// asked, not of 8-bit items, or the window is gone.
std::optional<TextProperty> takeTextProperty(const X11Session& session, PendingProperty pending);

// The answer as a list of 32-bit values (windows, atoms); nothing when it is missing.
std::optional<std::vector<std::uint32_t>> takeListProperty(const X11Session& session,
                                                           PendingProperty pending);

// Whether the answer says the property exists at all.
bool takePresence(const X11Session& session, PendingProperty pending);

// The window manager's check window on `root`, when an EWMH window manager runs there: the
// root's _NET_SUPPORTING_WM_CHECK names a window whose own property names itself. A value
// left behind by a window manager that has gone fails the check.
std::optional<XWindow> runningWindowManager(const X11Session& session, XWindow root);

// The client windows the window manager of `root` lists, the top of the stack first.
// Nothing when no EWMH window manager runs.
std::optional<std::vector<XWindow>> managedClients(const X11Session& session, XWindow root);

} // namespace velquist::linux_backend
