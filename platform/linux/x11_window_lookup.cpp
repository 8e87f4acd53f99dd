/*
 * Finds a top-level window whose title matches with ASCII letter case ignored, screen by screen,
 * and returns the first match, or 0 when there is no display or no match.
 */
#include "platform/linux/x11_window_lookup.h"

#include "platform/linux/title_text.h"
#include "platform/linux/x11_clients.h"
#include "platform/linux/x11_session.h"
#include "platform/linux/x11_window_title.h"

namespace velquist::linux_backend {

WindowId findX11Window(const std::string& title) {
    const auto session = X11Session::open();
    if (!session) {
        return 0;
    }
    for (const XWindow root : session->roots()) {
        const auto clients = topLevelClients(*session, root).windows;
        const auto titles = readWindowTitles(*session, clients);
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (titles[i] && equalIgnoringAsciiCase(*titles[i], title)) {
                // Stops at the first match, so later screens are not read and no owner is
                // consulted.
                return clients[i];
            }
        }
    }
    return 0;
}

} // namespace velquist::linux_backend
