#pragma once

// A paused player on Windows: the threads of its process and of the processes it started,
// suspended by the system and let go again.

#include <windows.h>

#include <cstdint>
#include <set>
#include <vector>

namespace velquist::win32 {

// The threads this suspended, each held by a handle of its own so that exactly those are
// resumed, once each: a thread that someone else suspended stays suspended as they left it.
// Whatever is still suspended is resumed when it goes.
class SuspendedThreads {
public:
    SuspendedThreads() = default;
    ~SuspendedThreads() { resume(); }
    SuspendedThreads(const SuspendedThreads&) = delete;
    SuspendedThreads& operator=(const SuspendedThreads&) = delete;

    // Suspends every thread of the process `root` (which started at `rootCreation`) and of the
    // processes it started, directly or further down; never one of this program's own. A
    // thread started meanwhile by one not yet suspended is caught by looking again. True when
    // at least one thread is suspended.
    bool suspend(DWORD root, std::uint64_t rootCreation);

    // Resumes the threads suspended here, each once, and forgets them.
    void resume();

    bool empty() const { return threads_.empty(); }

private:
    // One look at the running threads: suspends those of the tree not suspended yet. Returns
    // how many it suspended.
    int suspendNewThreads(DWORD root, std::uint64_t rootCreation);

    std::vector<HANDLE> threads_;
    std::set<DWORD> suspendedIds_;
};

} // namespace velquist::win32
