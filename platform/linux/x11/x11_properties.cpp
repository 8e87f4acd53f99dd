#include "platform/linux/x11/x11_properties.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace velquist::linux_backend {
namespace {

// Far beyond any title or window list; a longer value is not read past this.
constexpr std::uint32_t maxPropertyLength32 = 1u << 20;

using PropertyReply = XcbReply<xcb_get_property_reply_t>;

PropertyReply takeReply(const X11Session& session, PendingProperty pending) {
    xcb_generic_error_t* error = nullptr;
    PropertyReply reply(xcb_get_property_reply(
        session.connection(), xcb_get_property_cookie_t{pending.sequence}, &error));
    std::free(error);
    return reply;
}

} // namespace

PendingProperty requestProperty(const X11Session& session, XWindow window, XAtom property,
                                XAtom type) {
    if (property == 0) {
        // An atom the server does not know: no window has it. Ask for something that
        // cannot exist either, so every pending request still gets its one answer.
        property = XCB_ATOM_NONE;
    }
    static_assert(XCB_GET_PROPERTY_TYPE_ANY == 0, "type 0 asks for any type");
    const auto cookie =
        xcb_get_property(session.connection(), 0, window, property, type, 0, maxPropertyLength32);
    return {cookie.sequence};
}

std::optional<TextProperty> takeTextProperty(const X11Session& session, PendingProperty pending) {
    const PropertyReply reply = takeReply(session, pending);
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8 || reply->bytes_after != 0) {
        return std::nullopt;
    }
    // A type other than the one asked for comes back with its type but no value; the
    // caller looks at the type.
    const int length = xcb_get_property_value_length(reply.get());
    if (length < 0) {
        return std::nullopt;
    }
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return TextProperty{reply->type, std::string(value, static_cast<std::size_t>(length))};
}

std::optional<std::vector<std::uint32_t>> takeListProperty(const X11Session& session,
                                                           PendingProperty pending) {
    const PropertyReply reply = takeReply(session, pending);
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32) {
        return std::nullopt;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    if (length < 0) {
        return std::nullopt;
    }
    return std::vector<std::uint32_t>(values, values + static_cast<std::size_t>(length) / 4);
}

bool takePresence(const X11Session& session, PendingProperty pending) {
    const PropertyReply reply = takeReply(session, pending);
    return reply && reply->type != XCB_ATOM_NONE;
}

std::optional<XWindow> runningWindowManager(const X11Session& session, XWindow root) {
    const XAtom check = session.atom(Atom::NetSupportingWmCheck);
    if (check == 0) {
        return std::nullopt;
    }
    const auto onRoot =
        takeListProperty(session, requestProperty(session, root, check, XCB_ATOM_WINDOW));
    if (!onRoot || onRoot->size() != 1) {
        return std::nullopt;
    }
    const XWindow checkWindow = onRoot->front();
    const auto onCheckWindow =
        takeListProperty(session, requestProperty(session, checkWindow, check, XCB_ATOM_WINDOW));
    if (!onCheckWindow || onCheckWindow->size() != 1 || onCheckWindow->front() != checkWindow) {
        return std::nullopt;
    }
    return checkWindow;
}

std::optional<std::vector<XWindow>> managedClients(const X11Session& session, XWindow root) {
    if (!runningWindowManager(session, root)) {
        return std::nullopt;
    }
    // The stacking list runs bottom to top; the plain list is in the order of mapping.
    const auto stacking =
        requestProperty(session, root, session.atom(Atom::NetClientListStacking), XCB_ATOM_WINDOW);
    const auto plain =
        requestProperty(session, root, session.atom(Atom::NetClientList), XCB_ATOM_WINDOW);
    auto byStacking = takeListProperty(session, stacking);
    auto byMapping = takeListProperty(session, plain);
    if (byStacking) {
        std::reverse(byStacking->begin(), byStacking->end());
        return byStacking;
    }
    if (byMapping) {
        std::reverse(byMapping->begin(), byMapping->end());
        return byMapping;
    }
    return std::nullopt;
}

} // namespace velquist::linux_backend
