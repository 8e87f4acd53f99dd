/*
 * Reads the titles of many windows at once and returns each as UTF-8, in the windows' order,
 * preferring _NET_WM_NAME and falling back to WM_NAME. Both properties of every window are
 * requested up front and then taken pairwise. decodeWmName converts WM_NAME by its property type.
 */
#include "platform/linux/x11/x11_window_title.h"

#include "platform/linux/x11/x11_properties.h"
#include "platform/linux/x11/x11_title_text.h"

#include <xcb/xcb.h>

namespace velquist::linux_backend {
namespace {

std::optional<std::string> decodeWmName(const X11Session& session, const TextProperty& name) {
    if (name.type == XCB_ATOM_STRING) {
        return latin1ToUtf8(name.bytes);
    }
    if (name.type == session.atom(Atom::Utf8String)) {
        return name.bytes;
    }
    if (name.type == session.atom(Atom::CompoundText)) {
        return session.compoundTextToUtf8(name.bytes);
    }
    // Any other type is treated as no title rather than guessed at.
    return std::nullopt;
}

} // namespace

std::vector<std::optional<std::string>> readWindowTitles(const X11Session& session,
                                                         const std::vector<XWindow>& windows) {
    // Every request goes out before the first answer is read: one round trip for all.
    std::vector<PendingProperty> netNames;
    std::vector<PendingProperty> names;
    netNames.reserve(windows.size());
    names.reserve(windows.size());
    for (const XWindow window : windows) {
        netNames.push_back(requestProperty(session, window, session.atom(Atom::NetWmName),
                                           session.atom(Atom::Utf8String)));
        // Type 0 asks for any type, since WM_NAME may come as STRING, UTF8_STRING or
        // COMPOUND_TEXT; decodeWmName sorts them out.
        names.push_back(requestProperty(session, window, XCB_ATOM_WM_NAME, 0));
    }

    std::vector<std::optional<std::string>> titles;
    titles.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto netName = takeTextProperty(session, netNames[i]);
        // Both replies are taken even when the first one is used, so that no pending request is
        // left unread.
        const auto name = takeTextProperty(session, names[i]);
        // A _NET_WM_NAME of any type other than UTF8_STRING is ignored, and WM_NAME is used
        // instead.
        if (netName && netName->type == session.atom(Atom::Utf8String)) {
            titles.push_back(netName->bytes);
        } else if (name) {
            titles.push_back(decodeWmName(session, *name));
        } else {
            titles.emplace_back();
        }
    }
    return titles;
}

} // namespace velquist::linux_backend
