/*
 * Test windows and watchers over XCB. TestWindow opens its own connection, creates a window with
 * the properties a WindowSetup asks for, and maps it. When a window manager runs, it waits until
 * the window appears in _NET_CLIENT_LIST. Its other methods wait for a WM_DELETE_WINDOW request,
 * raise the window, or check that it still exists. RootWatcher waits for client messages sent to
 * the root window. Each wait drains queued events, then polls the connection's socket until a
 * deadline. The free helpers each open a short-lived connection of their own.
 */
#include "tests/platform/x11_test_window.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velquist::test {
namespace {

using namespace std::chrono_literals;

// Blocks for the server's reply; a missing reply yields atom 0.
std::uint32_t intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : 0;
    std::free(reply);
    return atom;
}

std::optional<std::vector<std::uint32_t>> windowList(xcb_connection_t* connection,
                                                     std::uint32_t window, const char* name) {
    // Asks for up to 4096 32-bit values of a WINDOW-typed property. No reply gives nullopt, and a
    // property that is absent or of another type or format also leaves the optional empty, so
    // callers treat both cases as no list.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, intern(connection, name), XCB_ATOM_WINDOW, 0, 4096),
        nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint32_t>> list;
    if (reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The value length counts bytes, so dividing by 4 gives the number of window ids.
        list.emplace(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return list;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

bool listedByWindowManager(xcb_connection_t* connection, std::uint32_t window) {
    const auto clients = windowList(connection, rootOf(connection), "_NET_CLIENT_LIST");
    return clients && std::find(clients->begin(), clients->end(), window) != clients->end();
}

// GetInputFocus has a reply, so once that reply arrives the server has handled every request sent
// before it on this connection.
void sync(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

struct Connection {
    Connection() : connection(xcb_connect(nullptr, nullptr)) {}
    ~Connection() { xcb_disconnect(connection); }
    xcb_connection_t* connection;
};

// The presence of _NET_SUPPORTING_WM_CHECK on the root, holding at least one id, is taken as a
// window manager running.
bool windowManagerRunsOn(xcb_connection_t* connection) {
    const auto check = windowList(connection, rootOf(connection), "_NET_SUPPORTING_WM_CHECK");
    return check && !check->empty();
}

} // namespace

TestWindow::TestWindow(const WindowSetup& setup) : connection_(xcb_connect(nullptr, nullptr)) {
    // The connection is closed here because the destructor does not run for a constructor that
    // throws.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("no X display");
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    // The server hands a new client the ids of one that has gone; a window manager may not
    // yet have dropped that client's window of the same id from its list.
    waitUntilUnlisted(window_);
    // Values go in the order of their mask bits: back pixel first, then event mask.
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // A 160 by 60 window at 10,10, under setup.parent when one is given, else under the root.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_,
                      setup.parent != 0 ? setup.parent : screen->root, 10, 10, 160, 60, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

    if (setup.netWmName) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                            intern(connection_, "_NET_WM_NAME"), intern(connection_, "UTF8_STRING"),
                            8, static_cast<std::uint32_t>(setup.netWmName->size()),
                            setup.netWmName->data());
    }
    if (setup.wmName) {
        // Any wmNameType other than String and Utf8String gets COMPOUND_TEXT.
        const std::uint32_t type =
            setup.wmNameType == NameType::String       ? std::uint32_t{XCB_ATOM_STRING}
            : setup.wmNameType == NameType::Utf8String ? intern(connection_, "UTF8_STRING")
                                                       : intern(connection_, "COMPOUND_TEXT");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, type, 8,
                            static_cast<std::uint32_t>(setup.wmName->size()), setup.wmName->data());
    }
    if (setup.takesDeleteWindow) {
        const std::uint32_t deleteWindow = intern(connection_, "WM_DELETE_WINDOW");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                            intern(connection_, "WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1,
                            &deleteWindow);
    }
    if (setup.transient) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &screen->root);
    }
    if (setup.dialog) {
        const std::uint32_t dialogType = intern(connection_, "_NET_WM_WINDOW_TYPE_DIALOG");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                            intern(connection_, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &dialogType);
    }
    if (setup.netWmPid) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                            intern(connection_, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &*setup.netWmPid);
    }
    if (setup.withWmState) {
        // WM_STATE holds two 32-bit values, the state and an icon window, and its type atom is
        // WM_STATE itself.
        const std::uint32_t state[] = {1 /* NormalState */, XCB_WINDOW_NONE};
        const std::uint32_t wmState = intern(connection_, "WM_STATE");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, wmState, wmState, 32, 2,
                            state);
    }
    // Mapped only after every property is set, then synced so the window exists on the server
    // before the wait below.
    xcb_map_window(connection_, window_);
    sync(connection_);

    // Only a top-level window is waited for, up to five seconds in 10 ms steps; without a window
    // manager there is no list, so nothing waits.
    if (setup.parent == 0 && windowManagerRunsOn(connection_)) {
        for (auto waited = 0ms; waited < 5s && !listedByWindowManager(connection_, window_);
             waited += 10ms) {
            std::this_thread::sleep_for(10ms);
        }
    }
}

TestWindow::~TestWindow() {
    xcb_disconnect(connection_);
}

bool TestWindow::waitForCloseRequest(std::chrono::milliseconds timeout, bool closeOnRequest) {
    const std::uint32_t protocols = intern(connection_, "WM_PROTOCOLS");
    const std::uint32_t deleteWindow = intern(connection_, "WM_DELETE_WINDOW");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // Masking with 0x7F drops the bit that marks an event sent with SendEvent, which is
            // how another client delivers a close request.
            const bool request =
                (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<xcb_client_message_event_t*>(event)->window == window_ &&
                reinterpret_cast<xcb_client_message_event_t*>(event)->type == protocols &&
                reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] ==
                    deleteWindow;
            // Each event is freed once checked; every other event is dropped.
            std::free(event);
            if (request) {
                if (closeOnRequest) {
                    destroy();
                }
                return true;
            }
        }
        // After the queue is drained, poll sleeps on the socket for at most the time left; a
        // passed deadline or a broken connection ends the wait with false.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || xcb_connection_has_error(connection_) != 0) {
            return false;
        }
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

void TestWindow::destroy() {
    xcb_destroy_window(connection_, window_);
    sync(connection_);
}

bool TestWindow::alive() {
    // GetGeometry gives no reply once the window no longer exists on the server.
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr);
    const bool exists = reply != nullptr;
    std::free(reply);
    return exists && xcb_connection_has_error(connection_) == 0;
}

void TestWindow::raise() {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    sync(connection_);
    // A window manager restacks in its own time; its list says when it has.
    const auto onTop = [this] {
        const auto stack =
            windowList(connection_, rootOf(connection_), "_NET_CLIENT_LIST_STACKING");
        return !stack || stack->empty() || stack->back() == window_;
    };
    for (auto waited = 0ms; waited < 5s && !onTop(); waited += 10ms) {
        std::this_thread::sleep_for(10ms);
    }
}

RootWatcher::RootWatcher() : connection_(xcb_connect(nullptr, nullptr)) {
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // SubstructureNotify on the root lets this connection receive client messages sent to the root
    // with that event mask.
    xcb_change_window_attributes(connection_, rootOf(connection_), XCB_CW_EVENT_MASK, &mask);
    sync(connection_);
}

RootWatcher::~RootWatcher() {
    xcb_disconnect(connection_);
}

// Returns the five 32-bit data words of the first client message with the wanted type and window;
// other events are freed and dropped.
std::optional<std::array<std::uint32_t, 5>>
RootWatcher::waitForMessage(const char* type, std::uint32_t window,
                            std::chrono::milliseconds timeout) {
    const std::uint32_t wanted = intern(connection_, type);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::optional<std::array<std::uint32_t, 5>> data;
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == wanted && message->window == window) {
                    data.emplace();
                    std::copy_n(message->data.data32, 5, data->begin());
                }
            }
            std::free(event);
            if (data) {
                return data;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || xcb_connection_has_error(connection_) != 0) {
            return std::nullopt;
        }
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

bool windowManagerRuns() {
    Connection display;
    return xcb_connection_has_error(display.connection) == 0 &&
           windowManagerRunsOn(display.connection);
}

void waitUntilUnlisted(std::uint32_t window) {
    Connection display;
    // Returns at once when no window manager runs, because listedByWindowManager then finds no
    // list.
    for (auto waited = 0ms; waited < 5s && listedByWindowManager(display.connection, window);
         waited += 10ms) {
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace velquist::test
