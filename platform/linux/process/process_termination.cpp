#include "platform/linux/process/process_termination.h"

#include "platform/linux/process/process_tree.h"

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace velquist::linux_backend {
namespace {

// A descriptor that names one process for as long as it is open, whatever its number
// becomes: a signal sent through it reaches that process or none.
class ProcessHandle {
public:
    explicit ProcessHandle(pid_t pid) : fd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
    ~ProcessHandle() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool open() const { return fd_ >= 0; }
    bool terminate() const { return syscall(SYS_pidfd_send_signal, fd_, SIGTERM, nullptr, 0) == 0; }

private:
    int fd_;
};

// Signals the process when it is still the one that started at that time.
bool terminateOne(const PlayerIdentity& process) {
    const auto pid = static_cast<pid_t>(process.process);
    if (pid == getpid()) {
        return false;
    }
    const ProcessHandle handle(pid);
    // Checked after the descriptor is open: from then on the number cannot pass to another.
    return handle.open() && identifyProcess(pid).startTime == process.startTime &&
           handle.terminate();
}

} // namespace

bool terminateProcessTree(const PlayerIdentity& root) {
    // The program's own tree is never the player's: its children are its own.
    if (root.process == static_cast<std::uint64_t>(getpid())) {
        return false;
    }
    bool signalledAny = false;
    for (const PlayerIdentity& process : processTree(root)) {
        const bool signalled = terminateOne(process);
        signalledAny = signalledAny || signalled;
    }
    return signalledAny;
}

} // namespace velquist::linux_backend
