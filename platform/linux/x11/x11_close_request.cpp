#include "platform/linux/x11/x11_close_request.h"

#include "platform/linux/x11/x11_properties.h"
#include "platform/linux/x11/x11_session.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace velquist::linux_backend {
namespace {

// _NET_CLOSE_WINDOW's source indication for a pager or another tool acting for the user.
constexpr std::uint32_t sourceIsUserTool = 2;

std::optional<XWindow> rootOf(const X11Session& session, XWindow window) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
        session.connection(), xcb_get_geometry(session.connection(), window), &error);
    std::free(error);
    if (reply == nullptr) {
        return std::nullopt;
    }
    const XWindow root = reply->root;
    std::free(reply);
    return root;
}

bool contains(const std::optional<std::vector<std::uint32_t>>& list, std::uint32_t value) {
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

bool takesDeleteWindow(const X11Session& session, XWindow window) {
    const XAtom deleteWindow = session.atom(Atom::WmDeleteWindow);
    return deleteWindow != 0 &&
           contains(takeListProperty(session, requestProperty(session, window,
                                                              session.atom(Atom::WmProtocols),
                                                              XCB_ATOM_ATOM)),
                    deleteWindow);
}

// True when the window manager of `root` supports _NET_CLOSE_WINDOW and manages `window`;
// a window it does not manage (one without a frame) would ignore the message.
bool windowManagerCloses(const X11Session& session, XWindow root, XWindow window) {
    if (session.atom(Atom::NetCloseWindow) == 0 || !runningWindowManager(session, root)) {
        return false;
    }
    const auto supported = takeListProperty(
        session, requestProperty(session, root, session.atom(Atom::NetSupported), XCB_ATOM_ATOM));
    if (!contains(supported, session.atom(Atom::NetCloseWindow))) {
        return false;
    }
    const auto clients = managedClients(session, root);
    return clients && std::find(clients->begin(), clients->end(), window) != clients->end();
}

// Sends the client message and waits for the server's answer, so that it has gone out, and
// a window that vanished in between shows as an error.
bool sendAndConfirm(const X11Session& session, XWindow destination, std::uint32_t eventMask,
                    const xcb_client_message_event_t& message) {
    // xcb_send_event copies exactly 32 bytes, the size of every X event.
    char event[32] = {};
    static_assert(sizeof(xcb_client_message_event_t) == sizeof(event));
    std::memcpy(event, &message, sizeof event);
    const auto cookie =
        xcb_send_event_checked(session.connection(), 0, destination, eventMask, event);
    xcb_generic_error_t* error = xcb_request_check(session.connection(), cookie);
    const bool sent = error == nullptr && xcb_connection_has_error(session.connection()) == 0;
    std::free(error);
    return sent;
}

} // namespace

bool requestX11WindowClose(WindowId id) {
    if (id == 0 || id > std::numeric_limits<XWindow>::max()) {
        return false;
    }
    const auto window = static_cast<XWindow>(id);
    const auto session = X11Session::open();
    if (!session) {
        return false;
    }
    const auto root = rootOf(*session, window);
    if (!root || !takesDeleteWindow(*session, window)) {
        return false;
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    if (windowManagerCloses(*session, *root, window)) {
        // The window manager turns this into WM_DELETE_WINDOW and can tell the user when the
        // program does not respond.
        message.type = session->atom(Atom::NetCloseWindow);
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = sourceIsUserTool;
        return sendAndConfirm(
            *session, *root,
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, message);
    }
    message.type = session->atom(Atom::WmProtocols);
    message.data.data32[0] = session->atom(Atom::WmDeleteWindow);
    message.data.data32[1] = XCB_CURRENT_TIME;
    return sendAndConfirm(*session, window, XCB_EVENT_MASK_NO_EVENT, message);
}

} // namespace velquist::linux_backend
