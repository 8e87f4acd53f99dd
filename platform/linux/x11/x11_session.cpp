#include "platform/linux/x11/x11_session.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace velquist::linux_backend {
namespace {

constexpr std::array<const char*, static_cast<std::size_t>(Atom::Count)> atomNames = {
    "_NET_WM_NAME",
    "UTF8_STRING",
    "COMPOUND_TEXT",
    "WM_STATE",
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_SUPPORTED",
    "_NET_CLOSE_WINDOW",
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DIALOG",
};

int returnFromIoError(Display*) {
    return 0;
}
int returnFromProtocolError(Display*, XErrorEvent*) {
    return 0;
}
void keepRunning(Display*, void*) {}

// Xlib's default handlers end the process: exit() when the connection breaks, and also on
// a protocol error that reaches Xlib. A lost X server must only make our call fail, so
// while a session is open the process-wide handlers return instead; the previous ones (Qt
// has its own) come back when the session ends. The program has one thread, so nothing
// else talks Xlib meanwhile.
class XlibErrorHandlersThatReturn {
public:
    XlibErrorHandlersThatReturn()
        : previousIo_(XSetIOErrorHandler(returnFromIoError)),
          previousProtocol_(XSetErrorHandler(returnFromProtocolError)) {}
    ~XlibErrorHandlersThatReturn() {
        XSetErrorHandler(previousProtocol_);
        XSetIOErrorHandler(previousIo_);
    }
    XlibErrorHandlersThatReturn(const XlibErrorHandlersThatReturn&) = delete;
    XlibErrorHandlersThatReturn& operator=(const XlibErrorHandlersThatReturn&) = delete;

private:
    XIOErrorHandler previousIo_;
    XErrorHandler previousProtocol_;
};

} // namespace

struct X11Session::State {
    // Declared first so that it is set before the display opens and restored after it closes.
    XlibErrorHandlersThatReturn handlers;
    Display* display = nullptr;
    xcb_connection_t* connection = nullptr;
    std::array<XAtom, static_cast<std::size_t>(Atom::Count)> atoms{};

    ~State() {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
};

std::unique_ptr<X11Session> X11Session::open() {
    auto state = std::make_unique<State>();
    // Xlib opens the connection only because COMPOUND_TEXT titles need its converters; every
    // request goes through xcb, whose replies and errors come back to the caller.
    state->display = XOpenDisplay(nullptr);
    if (state->display == nullptr) {
        return nullptr;
    }
    XSetIOErrorExitHandler(state->display, keepRunning, nullptr);
    // Events and errors of requests nobody waits for stay in xcb's queue, unread, instead of
    // reaching Xlib's handlers.
    XSetEventQueueOwner(state->display, XCBOwnsEventQueue);
    state->connection = XGetXCBConnection(state->display);
    if (state->connection == nullptr || xcb_connection_has_error(state->connection) != 0) {
        return nullptr;
    }

    // Only atoms that exist already: looking must not create names on the server.
    std::array<xcb_intern_atom_cookie_t, atomNames.size()> cookies{};
    for (std::size_t i = 0; i < atomNames.size(); ++i) {
        cookies[i] =
            xcb_intern_atom(state->connection, 1,
                            static_cast<std::uint16_t>(std::strlen(atomNames[i])), atomNames[i]);
    }
    for (std::size_t i = 0; i < atomNames.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(state->connection, cookies[i], &error);
        if (reply != nullptr) {
            state->atoms[i] = reply->atom;
        }
        std::free(reply);
        std::free(error);
    }
    if (xcb_connection_has_error(state->connection) != 0) {
        return nullptr;
    }
    return std::unique_ptr<X11Session>(new X11Session(std::move(state)));
}

X11Session::X11Session(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Session::~X11Session() = default;

xcb_connection_t* X11Session::connection() const {
    return state_->connection;
}

std::vector<XWindow> X11Session::roots() const {
    std::vector<XWindow> roots;
    const int defaultScreen = DefaultScreen(state_->display);
    int index = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(state_->connection)); it.rem > 0;
         xcb_screen_next(&it), ++index) {
        if (index == defaultScreen) {
            roots.insert(roots.begin(), it.data->root);
        } else {
            roots.push_back(it.data->root);
        }
    }
    return roots;
}

XAtom X11Session::atom(Atom which) const {
    return state_->atoms[static_cast<std::size_t>(which)];
}

std::optional<std::string> X11Session::compoundTextToUtf8(std::string_view text) const {
    if (atom(Atom::CompoundText) == 0) {
        return std::nullopt;
    }
    std::string bytes(text);
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(bytes.data());
    property.encoding = atom(Atom::CompoundText);
    property.format = 8;
    property.nitems = bytes.size();

    char** list = nullptr;
    int count = 0;
    // A positive result counts characters without a UTF-8 form, which come out as a
    // replacement; the rest of the title is still right.
    const int result = Xutf8TextPropertyToTextList(state_->display, &property, &list, &count);
    std::optional<std::string> utf8;
    if (result >= 0 && list != nullptr && count >= 1) {
        utf8 = std::string(list[0]);
    }
    if (list != nullptr) {
        XFreeStringList(list);
    }
    return utf8;
}

} // namespace velquist::linux_backend
