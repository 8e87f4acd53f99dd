#pragma once

// A shell command run as a child of a test, for the tests that act on real process trees:
// killed with all it started (stopped processes too) and reaped when it goes, so that nothing
// outlives the test.

#include "platform/platform_types.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velquist::test {

class ShellChild {
public:
    explicit ShellChild(const char* command);
    ~ShellChild();
    ShellChild(const ShellChild&) = delete;
    ShellChild& operator=(const ShellChild&) = delete;

    pid_t pid() const { return pid_; }
    PlayerIdentity identity() const;

    // Whether the shell has ended; reaps it when it has.
    bool ended();
    bool endedWithin(std::chrono::milliseconds limit);
    // Whether it ended by SIGTERM.
    bool terminatedBySignal() const { return terminatedBySignal_; }

private:
    pid_t pid_ = 0;
    bool reaped_ = false;
    bool terminatedBySignal_ = false;
};

// The processes of `root`'s tree, waited for until the shell has started `size` of them.
std::vector<PlayerIdentity> treeOf(const PlayerIdentity& root, std::size_t size);

// The process's state letter from /proc/PID/stat ('T' while stopped), or '?' when it is gone.
char processState(std::uint64_t pid);

// Whether the process comes to be stopped (or not) within a few seconds: a signal is taken a
// moment after it is sent.
bool becomesStopped(std::uint64_t pid, bool stopped);

} // namespace velquist::test
