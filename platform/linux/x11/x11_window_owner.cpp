/*
 * Works out which process owns each window in a list. _NET_WM_PID is requested for every window
 * before any reply is taken, so the lookups share one round trip. Only the windows left without an
 * answer then go to the X-Resource extension, one query each, and only when the server offers that
 * extension. Both sources pass through asProcess, which turns away values that cannot be a Linux
 * process number.
 */
#include "platform/linux/x11/x11_window_owner.h"

#include "platform/linux/x11/x11_properties.h"

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace velquist::linux_backend {
namespace {

// Process numbers are positive and below 2^22 on Linux; anything else is no process.
std::optional<pid_t> asProcess(std::uint32_t value) {
    constexpr std::uint32_t pidLimit = 1u << 22;
    if (value == 0 || value > pidLimit) {
        return std::nullopt;
    }
    return static_cast<pid_t>(value);
}

std::optional<pid_t> takeNetWmPid(const X11Session& session, PendingProperty pending) {
    const auto values = takeListProperty(session, pending);
    // A missing value, or a list of other than one value, gives nothing, which leaves the window
    // to the X-Resource query.
    if (!values || values->size() != 1) {
        return std::nullopt;
    }
    return asProcess(values->front());
}

bool hasResourceExtension(const X11Session& session) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(session.connection(), &xcb_res_id);
    // xcb_get_extension_data caches the QueryExtension reply on the connection, so repeated calls
    // cost at most one round trip.
    return extension != nullptr && extension->present != 0;
}

// The process of the client that made `window`: the server knows it for local clients.
std::optional<pid_t> clientProcess(const X11Session& session, XWindow window) {
    xcb_res_client_id_spec_t query{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const auto cookie = xcb_res_query_client_ids(session.connection(), 1, &query);
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(session.connection(), cookie, &error));
    // Any error is only freed: a failed query just leaves the window without a process.
    std::free(error);
    if (!reply) {
        return std::nullopt;
    }
    // Only the kind of id asked for comes back: the client's process number, one value.
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem != 0;
         xcb_res_client_id_value_next(&ids)) {
        if (xcb_res_client_id_value_value_length(ids.data) == 1) {
            return asProcess(*xcb_res_client_id_value_value(ids.data));
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::optional<pid_t>> windowProcesses(const X11Session& session,
                                                  const std::vector<XWindow>& windows) {
    std::vector<PendingProperty> pending;
    pending.reserve(windows.size());
    for (const XWindow window : windows) {
        pending.push_back(
            requestProperty(session, window, session.atom(Atom::NetWmPid), XCB_ATOM_CARDINAL));
    }
    std::vector<std::optional<pid_t>> processes;
    processes.reserve(windows.size());
    // Replies are taken in request order, which keeps processes aligned with windows.
    for (const auto request : pending) {
        processes.push_back(takeNetWmPid(session, request));
    }
    // Asked once, before the loop; the loop condition then skips every per-window query when the
    // extension is absent.
    const bool canAskServer = hasResourceExtension(session);
    for (std::size_t i = 0; i < windows.size() && canAskServer; ++i) {
        if (!processes[i]) {
            processes[i] = clientProcess(session, windows[i]);
        }
    }
    return processes;
}

} // namespace velquist::linux_backend
