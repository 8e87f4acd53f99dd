#include "platform/linux/x11/x11_player_window.h"

#include "platform/linux/process/process_tree.h"
#include "platform/linux/x11/x11_clients.h"
#include "platform/linux/x11/x11_properties.h"
#include "platform/linux/x11/x11_session.h"
#include "platform/linux/x11/x11_window_owner.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace velquist::linux_backend {
namespace {

// Whether each window is mapped. A bare server's root also holds the hidden helper windows
// that toolkits make (group leaders, clipboard owners); they are not the player's window.
std::vector<bool> mapped(const X11Session& session, const std::vector<XWindow>& windows) {
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const XWindow window : windows) {
        cookies.push_back(xcb_get_window_attributes(session.connection(), window));
    }
    std::vector<bool> result;
    result.reserve(windows.size());
    for (const auto cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        auto* reply = xcb_get_window_attributes_reply(session.connection(), cookie, &error);
        std::free(error);
        result.push_back(reply != nullptr && reply->map_state != XCB_MAP_STATE_UNMAPPED);
        std::free(reply);
    }
    return result;
}

// Whether each window is a dialog or another transient window (one that belongs to another
// window: WM_TRANSIENT_FOR) rather than a main window.
std::vector<bool> secondary(const X11Session& session, const std::vector<XWindow>& windows) {
    std::vector<PendingProperty> owners;
    std::vector<PendingProperty> types;
    for (const XWindow window : windows) {
        owners.push_back(requestProperty(session, window, XCB_ATOM_WM_TRANSIENT_FOR, 0));
        types.push_back(
            requestProperty(session, window, session.atom(Atom::NetWmWindowType), XCB_ATOM_ATOM));
    }
    const XAtom dialog = session.atom(Atom::NetWmWindowTypeDialog);
    std::vector<bool> result;
    result.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const bool transient = takePresence(session, owners[i]);
        const auto type = takeListProperty(session, types[i]);
        const bool isDialog =
            dialog != 0 && type && std::find(type->begin(), type->end(), dialog) != type->end();
        result.push_back(transient || isDialog);
    }
    return result;
}

} // namespace

WindowId findX11PlayerWindow(const PlayerIdentity& player) {
    if (!player.known()) {
        return 0;
    }
    const auto session = X11Session::open();
    if (!session) {
        return 0;
    }
    std::map<pid_t, bool> ours; // each process is followed up its line once
    std::vector<XWindow> found; // the player's windows, the top of each stack first
    for (const XWindow root : session->roots()) {
        const TopLevelClients clients = topLevelClients(*session, root);
        const auto owners = windowProcesses(*session, clients.windows);
        const auto shown = clients.managed ? std::vector<bool>(clients.windows.size(), true)
                                           : mapped(*session, clients.windows);
        for (std::size_t i = 0; i < clients.windows.size(); ++i) {
            if (!owners[i] || !shown[i]) {
                continue;
            }
            auto [known, added] = ours.try_emplace(*owners[i], false);
            if (added) {
                known->second = descendsFrom(*owners[i], player);
            }
            if (known->second) {
                found.push_back(clients.windows[i]);
            }
        }
    }
    // A question the player asks (its first-run dialog) is never what gets closed while its
    // main window is there.
    const auto dialogs = secondary(*session, found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!dialogs[i]) {
            return found[i];
        }
    }
    return found.empty() ? 0 : found.front();
}

} // namespace velquist::linux_backend
