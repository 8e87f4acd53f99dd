/*
 * Lists a screen's top-level client windows, top of the stack first, and says whether an EWMH
 * window manager supplied the list. Without one, the root's children are read, and each child
 * either carries WM_STATE itself or is searched breadth-first, up to maxFrameDepth levels, for a
 * descendant that does. Every helper sends all its requests before reading any reply, so a whole
 * level costs one round trip, and returns results index-aligned with its input.
 */
#include "platform/linux/x11/x11_clients.h"

#include "platform/linux/x11/x11_properties.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace velquist::linux_backend {
namespace {

// How deep below a top-level window a client is sought; frames nest two or three deep.
constexpr int maxFrameDepth = 8;

// The children of each window, bottom of the stack first; a window that is gone has none.
std::vector<std::vector<XWindow>> childrenOf(const X11Session& session,
                                             const std::vector<XWindow>& windows) {
    // All queries go out before the first reply is awaited, so the server answers the whole batch
    // in one round trip.
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const XWindow window : windows) {
        cookies.push_back(xcb_query_tree(session.connection(), window));
    }
    std::vector<std::vector<XWindow>> children;
    children.reserve(windows.size());
    for (const auto cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        xcb_query_tree_reply_t* reply = xcb_query_tree_reply(session.connection(), cookie, &error);
        std::free(error);
        // A failed query still adds an empty entry, keeping children index-aligned with windows.
        if (reply == nullptr) {
            children.emplace_back();
            continue;
        }
        const XWindow* first = xcb_query_tree_children(reply);
        children.emplace_back(first, first + xcb_query_tree_children_length(reply));
        std::free(reply);
    }
    return children;
}

std::vector<bool> haveWmState(const X11Session& session, const std::vector<XWindow>& windows) {
    std::vector<PendingProperty> pending;
    pending.reserve(windows.size());
    for (const XWindow window : windows) {
        pending.push_back(requestProperty(session, window, session.atom(Atom::WmState), 0));
    }
    std::vector<bool> present;
    present.reserve(windows.size());
    for (const auto request : pending) {
        present.push_back(takePresence(session, request));
    }
    return present;
}

// The first window with WM_STATE below `top`, searched level by level; 0 when none has it.
XWindow clientBelow(const X11Session& session, XWindow top) {
    std::vector<XWindow> level{top};
    for (int depth = 0; depth < maxFrameDepth && !level.empty(); ++depth) {
        std::vector<XWindow> next;
        for (auto& children : childrenOf(session, level)) {
            // Reversed so each parent's topmost child comes first; next thus holds the level in
            // stacking order under each parent.
            next.insert(next.end(), children.rbegin(), children.rend());
        }
        const auto present = haveWmState(session, next);
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (present[i]) {
                return next[i];
            }
        }
        level = std::move(next);
    }
    return 0;
}

} // namespace

TopLevelClients topLevelClients(const X11Session& session, XWindow root) {
    if (auto managed = managedClients(session, root)) {
        return {std::move(*managed), true};
    }
    // One window was asked about, so the result has exactly one entry.
    auto topLevel = childrenOf(session, {root}).front();
    std::reverse(topLevel.begin(), topLevel.end());
    const auto present = haveWmState(session, topLevel);
    std::vector<XWindow> clients;
    clients.reserve(topLevel.size());
    for (std::size_t i = 0; i < topLevel.size(); ++i) {
        // A child with WM_STATE is the client itself; otherwise, when no descendant has it either,
        // the child is kept as it is.
        const XWindow framed = present[i] ? 0 : clientBelow(session, topLevel[i]);
        clients.push_back(framed != 0 ? framed : topLevel[i]);
    }
    return {std::move(clients), false};
}

} // namespace velquist::linux_backend
