#include "platform/win32/thread_suspension.h"

#include "platform/win32/process_windows.h"

// windows.h first: the header below builds on its types.
#include <tlhelp32.h>

namespace velquist::win32 {
namespace {

// Threads that start threads (or processes) while they are being suspended are caught by
// looking again; a player that keeps doing so past this many looks is left as far as it got.
constexpr int kMostLooks = 8;

constexpr DWORD kSuspendFailed = static_cast<DWORD>(-1);

} // namespace

bool SuspendedThreads::suspend(DWORD root, std::uint64_t rootCreation) {
    for (int look = 0; look < kMostLooks; ++look) {
        if (suspendNewThreads(root, rootCreation) == 0) {
            break;
        }
    }
    return !threads_.empty();
}

int SuspendedThreads::suspendNewThreads(DWORD root, std::uint64_t rootCreation) {
    // The processes and their threads in one snapshot, so that both tell of the same moment.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD | TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    std::set<DWORD> tree = processTreeIn(snapshot, root, rootCreation);
    tree.erase(GetCurrentProcessId());
    int suspended = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (tree.count(entry.th32OwnerProcessID) == 0 ||
            suspendedIds_.count(entry.th32ThreadID) != 0) {
            continue;
        }
        const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_QUERY_LIMITED_INFORMATION,
                                         FALSE, entry.th32ThreadID);
        if (thread == nullptr) {
            continue; // it has ended, or it is not ours to hold
        }
        // The thread's number may have passed to a thread of another process since the
        // snapshot: only one of the tree is held.
        if (GetProcessIdOfThread(thread) != entry.th32OwnerProcessID ||
            SuspendThread(thread) == kSuspendFailed) {
            CloseHandle(thread);
            continue;
        }
        threads_.push_back(thread);
        suspendedIds_.insert(entry.th32ThreadID);
        ++suspended;
    }
    CloseHandle(snapshot);
    return suspended;
}

void SuspendedThreads::resume() {
    for (const HANDLE thread : threads_) {
        ResumeThread(thread);
        CloseHandle(thread);
    }
    threads_.clear();
    suspendedIds_.clear();
}

} // namespace velquist::win32
