#pragma once

// A real top-level window, titled like the SPC player's, owned by a thread of its own that
// pumps its messages, so that the test's thread can find it and post it WM_CLOSE.

#include "platform/platform.h"

#include <atomic>
#include <string>
#include <thread>

class TestWindow {
public:
    // Creates the window and returns once it exists. `title` is UTF-8.
    explicit TestWindow(const std::string& title);
    // Destroys the window if it still exists.
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    velquist::WindowId id() const { return id_; }
    // True once the window got WM_CLOSE (it then destroys itself).
    bool receivedClose() const { return receivedClose_; }
    // Waits until the window is gone; false when it is still there after `milliseconds`.
    bool waitUntilGone(int milliseconds);

private:
    void run(const std::wstring& title);

    std::atomic<velquist::WindowId> id_{0};
    std::atomic<bool> created_{false};
    std::atomic<bool> receivedClose_{false};
    std::atomic<bool> gone_{false};
    std::thread thread_;
};
