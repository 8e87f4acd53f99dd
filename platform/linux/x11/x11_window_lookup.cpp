/*
 * Finds another program's top-level window by its title across every screen of the X display,
 * collecting all matches before choosing one. Candidates come from topLevelClients and their
 * titles from readWindowTitles, one batch per screen. Only when several match and a preferred
 * process is known are their owners read with windowProcesses and checked against that process's
 * tree with descendsFrom.
 */
#include "platform/linux/x11/x11_window_lookup.h"

#include "platform/linux/process/process_tree.h"
#include "platform/linux/x11/x11_clients.h"
#include "platform/linux/x11/x11_session.h"
#include "platform/linux/x11/x11_title_text.h"
#include "platform/linux/x11/x11_window_owner.h"
#include "platform/linux/x11/x11_window_title.h"

namespace velquist::linux_backend {

WindowId findX11Window(const std::string& title, const PlayerIdentity& preferred) {
    const auto session = X11Session::open();
    if (!session) {
        return 0;
    }
    std::vector<XWindow> titled; // every screen's, the top of each stack first
    for (const XWindow root : session->roots()) {
        const auto clients = topLevelClients(*session, root).windows;
        const auto titles = readWindowTitles(*session, clients);
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (titles[i] && equalIgnoringAsciiCase(*titles[i], title)) {
                titled.push_back(clients[i]);
            }
        }
    }
    // A single match needs no owner lookup, which spares those round trips.
    if (titled.size() > 1 && preferred.known()) {
        const auto owners = windowProcesses(*session, titled);
        for (std::size_t i = 0; i < titled.size(); ++i) {
            if (owners[i] && descendsFrom(*owners[i], preferred)) {
                return titled[i];
            }
        }
    }
    return titled.empty() ? 0 : titled.front();
}

} // namespace velquist::linux_backend
