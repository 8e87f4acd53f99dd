#include "tests/platform/x11_window_process.h"

#include <csignal>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace velquist::test {
namespace {

using namespace std::chrono_literals;

bool writeAll(int fd, const void* data, std::size_t size) {
    return write(fd, data, size) == static_cast<ssize_t>(size);
}

bool readAll(int fd, void* data, std::size_t size, std::chrono::milliseconds timeout) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(timeout.count())) != 1) {
            return false;
        }
        const ssize_t n = read(fd, bytes, size);
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The process that shows the windows: tells their ids, then says when the first window was
// asked to close (and closes it). Never returns.
[[noreturn]] void showWindows(std::vector<WindowSetup> setups, bool setsNetWmPid, int out) {
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (auto& setup : setups) {
        if (setsNetWmPid) {
            setup.netWmPid = static_cast<std::uint32_t>(getpid());
        }
        windows.push_back(std::make_unique<TestWindow>(setup));
        const std::uint32_t id = windows.back()->id();
        writeAll(out, &id, sizeof id);
    }
    if (!windows.empty() && windows.front()->waitForCloseRequest(60s, true)) {
        writeAll(out, "c", 1);
    }
    pause();
    _exit(0);
}

} // namespace

WindowProcess::WindowProcess(int generations, const std::vector<WindowSetup>& windows,
                             bool setsNetWmPid) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = fork();
    if (pid_ < 0) {
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        close(fds[0]);
        setpgid(0, 0); // one group, so that the whole line ends together
        for (int generation = 1; generation < generations; ++generation) {
            const pid_t child = fork();
            if (child != 0) {
                // A launcher: it stays while its child runs, as a wrapper does.
                int status = 0;
                waitpid(child, &status, 0);
                _exit(0);
            }
        }
        showWindows(windows, setsNetWmPid, fds[1]);
    }
    close(fds[1]);
    answers_ = fds[0];
    setpgid(pid_, pid_);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        std::uint32_t id = 0;
        if (!readAll(answers_, &id, sizeof id, 10s)) {
            end();
            throw std::runtime_error("the window process showed no window");
        }
        windows_.push_back(id);
    }
}

WindowProcess::~WindowProcess() {
    end();
    // The server drops the windows when it sees their connection gone; a window manager
    // stops listing them a little later.
    for (const std::uint32_t window : windows_) {
        waitUntilUnlisted(window);
    }
}

void WindowProcess::end() {
    kill(-pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    close(answers_);
}

bool WindowProcess::firstWindowAskedToClose(std::chrono::milliseconds timeout) {
    char answer = 0;
    return readAll(answers_, &answer, 1, timeout) && answer == 'c';
}

} // namespace velquist::test
