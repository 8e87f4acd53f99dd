// Drops files on an X window as a file manager does, through the drag-and-drop protocol of X
// (XDND): the drag enters the window, moves to its middle and is dropped there; the files go
// as a text/uri-list when the window asks for them.
//
//   xdnd_drop <window id> <file>...
//
// Exits 0 once the window has taken the drop (XdndFinished), 1 when it refuses the drag or has
// not finished within ten seconds, 2 on wrong arguments.

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

// One deleter serves both kinds of owned pointer. The connection matches the first overload
// exactly. Every other pointer converts to void* and is freed with std::free, which is how replies
// and events from xcb are released.
struct Closer {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    void operator()(void* reply) const { std::free(reply); }
};
using Connection = std::unique_ptr<xcb_connection_t, Closer>;
// A Reply owns a reply or event and frees it on every way out of its scope, including main's early
// returns.
template <typename T> using Reply = std::unique_ptr<T, Closer>;

// Blocks for the server's answer. With only_if_exists 0, the server creates the atom if it is
// missing. A failed request leaves the reply null and yields XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* c, std::string_view name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// "file://" and the path with every byte outside the unreserved characters and "/" escaped.
std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) != 0 || std::strchr("-._~/", c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            // Room for "%", two hex digits and the terminator.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// Format 32 carries the five data words. An empty event mask with propagate 0 delivers the event
// to the client that created the target window. The flush sends it at once rather than leaving it
// in the output buffer.
void sendClientMessage(xcb_connection_t* c, xcb_window_t target, xcb_atom_t type,
                       const std::uint32_t (&data)[5]) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = target;
    event.type = type;
    std::memcpy(event.data.data32, data, sizeof data);
    xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: xdnd_drop <window id> <file>...\n");
        return 2;
    }
    // Base 0 takes both "0x..." and decimal ids. Text that does not parse gives window 0.
    const auto target = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    std::string uris;
    for (int i = 2; i < argc; ++i) {
        // Relative paths resolve against the current directory. Every URI ends in CRLF, as
        // text/uri-list lines do.
        uris += fileUri(std::filesystem::absolute(argv[i]).string()) + "\r\n";
    }

    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "xdnd_drop: no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t aware = internAtom(c, "XdndAware");
    const xcb_atom_t enter = internAtom(c, "XdndEnter");
    const xcb_atom_t position = internAtom(c, "XdndPosition");
    const xcb_atom_t status = internAtom(c, "XdndStatus");
    const xcb_atom_t drop = internAtom(c, "XdndDrop");
    const xcb_atom_t finished = internAtom(c, "XdndFinished");
    const xcb_atom_t selection = internAtom(c, "XdndSelection");
    const xcb_atom_t copy = internAtom(c, "XdndActionCopy");
    const xcb_atom_t uriList = internAtom(c, "text/uri-list");

    // The window must say it takes drops, and in which version of the protocol.
    const Reply<xcb_get_property_reply_t> awareReply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, target, aware, XCB_ATOM_ATOM, 0, 1), nullptr));
    // XdndAware holds one atom-sized value, the highest protocol version the window speaks. Fewer
    // than 4 bytes means the property is absent.
    if (!awareReply || xcb_get_property_value_length(awareReply.get()) < 4) {
        std::fprintf(stderr, "xdnd_drop: window 0x%x takes no drops (no XdndAware)\n", target);
        return 1;
    }
    // The drag speaks at most version 5. A window advertising 3 gets 3, and one advertising 7 gets
    // 5.
    const std::uint32_t version = std::min<std::uint32_t>(
        5, *static_cast<std::uint32_t*>(xcb_get_property_value(awareReply.get())));

    // The drag's source: a window of its own that owns the drag's selection.
    const xcb_window_t source = xcb_generate_id(c);
    // The source is a 1x1 input-only window that is never mapped. It only names the drag and owns
    // the selection.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, source, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Owning XdndSelection is what makes the server route the target's conversion request back
    // here as a SelectionRequest.
    xcb_set_selection_owner(c, source, selection, XCB_CURRENT_TIME);

    // The window's middle, on the screen.
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, target), nullptr));
    if (!geometry) {
        std::fprintf(stderr, "xdnd_drop: no window 0x%x\n", target);
        return 1;
    }
    // XdndPosition wants root coordinates, so the window's middle is translated. A 400x141 window
    // at (100, 50) gives (200, 70) inside it, which is (300, 120) on the root.
    const Reply<xcb_translate_coordinates_reply_t> middle(xcb_translate_coordinates_reply(
        c,
        xcb_translate_coordinates(c, target, screen->root,
                                  static_cast<std::int16_t>(geometry->width / 2),
                                  static_cast<std::int16_t>(geometry->height / 2)),
        nullptr));
    const auto x = static_cast<std::uint32_t>(middle ? middle->dst_x : 0);
    const auto y = static_cast<std::uint32_t>(middle ? middle->dst_y : 0);

    // The version goes in the top byte of data[1]. Bit 0 stays clear, so the type list is just
    // data[2..4], and only the URI-list type is offered.
    sendClientMessage(c, target, enter, {source, version << 24, uriList, 0, 0});
    // x is packed in the high 16 bits and y in the low ones, so (300, 120) becomes 0x012C0078. The
    // last word is the action asked for, copy.
    sendClientMessage(c, target, position, {source, 0, (x << 16) | y, XCB_CURRENT_TIME, copy});

    bool dropped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{xcb_get_file_descriptor(c), POLLIN, 0};
        // Waits at most 100 ms for data, so the loop does not spin and the deadline is checked
        // about every 100 ms. The result is not needed, because xcb_poll_for_event then reads
        // whatever has arrived.
        poll(&wait, 1, 100);
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            const Reply<xcb_generic_event_t> event(raw);
            // The mask drops the top bit that marks events sent with SendEvent, which is how the
            // target's client messages arrive.
            const int type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_REQUEST) {
                // The window asks for the files: as a URI list, or not at all.
                const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(raw);
                // The answer keeps property NONE unless the request is filled, and to the
                // requestor that means refused.
                xcb_selection_notify_event_t answer{};
                answer.response_type = XCB_SELECTION_NOTIFY;
                answer.time = request.time;
                answer.requestor = request.requestor;
                answer.selection = request.selection;
                answer.target = request.target;
                answer.property = XCB_ATOM_NONE;
                if (request.target == uriList && request.property != XCB_ATOM_NONE) {
                    // Format 8 makes the element count the byte length of the URI text.
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor,
                                        request.property, uriList, 8,
                                        static_cast<std::uint32_t>(uris.size()), uris.data());
                    answer.property = request.property;
                }
                xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&answer));
                xcb_flush(c);
            } else if (type == XCB_CLIENT_MESSAGE) {
                const auto& message = *reinterpret_cast<xcb_client_message_event_t*>(raw);
                // Only the first XdndStatus triggers the drop; later ones are ignored. Bit 0 of
                // data[1] says whether the window accepts.
                if (message.type == status && !dropped) {
                    if ((message.data.data32[1] & 1) == 0) {
                        std::fprintf(stderr, "xdnd_drop: window 0x%x refuses the drop\n", target);
                        return 1;
                    }
                    sendClientMessage(c, target, drop, {source, 0, XCB_CURRENT_TIME, 0, 0});
                    dropped = true;
                } else if (message.type == finished) {
                    return 0;
                }
            }
        }
    }
    // The message names the stage that stalled: no XdndStatus before the drop, or no XdndFinished
    // after it.
    std::fprintf(stderr, "xdnd_drop: window 0x%x did not %s within 10 s\n", target,
                 dropped ? "finish the drop" : "answer the drag");
    return 1;
}
