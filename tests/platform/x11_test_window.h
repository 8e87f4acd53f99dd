#pragma once

// A top-level window of another "program" for the X11 tests: it has an X connection of its
// own, as a player would, carries the titles it is given, and tells whether a close request
// reached it.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace velquist::test {

enum class NameType { String, Utf8String, CompoundText };

struct WindowSetup {
    std::optional<std::string> netWmName; // _NET_WM_NAME, UTF-8
    std::optional<std::string> wmName;    // WM_NAME, of the type below
    NameType wmNameType = NameType::String;
    bool takesDeleteWindow = true;         // lists WM_DELETE_WINDOW in WM_PROTOCOLS
    std::uint32_t parent = 0;              // 0: the root window
    bool withWmState = false;              // as a window manager marks its clients
    std::optional<std::uint32_t> netWmPid; // _NET_WM_PID, the process that made the window
    bool transient = false; // WM_TRANSIENT_FOR the root: it belongs to its program's windows
    bool dialog = false;    // _NET_WM_WINDOW_TYPE_DIALOG
};

class TestWindow {
public:
    // Creates and maps the window, and returns once a window manager, if one runs, lists it.
    explicit TestWindow(const WindowSetup& setup);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    std::uint32_t id() const { return window_; }

    // Waits for a WM_DELETE_WINDOW message; when it comes and `closeOnRequest`, the window
    // is destroyed, as a program that honours the request does.
    bool waitForCloseRequest(std::chrono::milliseconds timeout, bool closeOnRequest);

    // Destroys the window at once.
    void destroy();

    // Whether the window still exists and its connection is still open (a killed client's
    // connection is closed by the server).
    bool alive();

    // Puts the window on top of its siblings (and waits for a window manager to agree).
    void raise();

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
};

// Sees the client messages sent to the root window, as a window manager does.
class RootWatcher {
public:
    RootWatcher();
    ~RootWatcher();
    RootWatcher(const RootWatcher&) = delete;
    RootWatcher& operator=(const RootWatcher&) = delete;

    // The data of the next message of `type` about `window`, or nothing by the timeout.
    std::optional<std::array<std::uint32_t, 5>>
    waitForMessage(const char* type, std::uint32_t window, std::chrono::milliseconds timeout);

private:
    xcb_connection_t* connection_ = nullptr;
};

// Whether an EWMH window manager runs on the display.
bool windowManagerRuns();

// Waits until the window manager's list of clients no longer holds `window` (at once when
// no window manager runs).
void waitUntilUnlisted(std::uint32_t window);

} // namespace velquist::test
