#pragma once

// Another program's process that shows windows on the X display, forked from the test: a
// player, a launcher that starts the player, or an unrelated program.

#include "tests/platform/x11_test_window.h"

#include <chrono>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace velquist::test {

class WindowProcess {
public:
    // Starts a process. With `generations` 1 it shows the windows itself; with 2 it starts a
    // child that shows them (and waits for it), with 3 a grandchild, and so on. When
    // `setsNetWmPid`, each window's _NET_WM_PID names the process that shows it. Returns
    // once every window is up (and listed by a window manager, if one runs).
    WindowProcess(int generations, const std::vector<WindowSetup>& windows, bool setsNetWmPid);
    // Ends the process and every process it started.
    ~WindowProcess();
    WindowProcess(const WindowProcess&) = delete;
    WindowProcess& operator=(const WindowProcess&) = delete;

    // The process started (the top of its line).
    pid_t pid() const { return pid_; }
    const std::vector<std::uint32_t>& windows() const { return windows_; }

    // Whether a close request reached the first window within `timeout` (it then closes).
    bool firstWindowAskedToClose(std::chrono::milliseconds timeout);

private:
    // Kills the process group and collects the process.
    void end();

    pid_t pid_ = -1;
    int answers_ = -1; // the pipe the window-showing process writes to
    std::vector<std::uint32_t> windows_;
};

} // namespace velquist::test
