/*
 * Wraps a Linux process file descriptor from pidfd_open and sends signals through it.
 * signalProcess opens the descriptor first, then confirms that the live start time still matches
 * the stored identity, and only then signals.
 */
#include "platform/linux/process/process_handle.h"

#include "platform/linux/process/process_tree.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace velquist::linux_backend {

// A non-positive number never reaches pidfd_open, and a failed call also yields -1, which open()
// then reports as false.
ProcessHandle::ProcessHandle(pid_t pid)
    : fd_(pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1) {}

ProcessHandle::~ProcessHandle() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool ProcessHandle::signal(int number) const {
    return fd_ >= 0 && syscall(SYS_pidfd_send_signal, fd_, number, nullptr, 0) == 0;
}

bool signalProcess(const PlayerIdentity& process, int number) {
    const auto pid = static_cast<pid_t>(process.process);
    if (!process.known() || pid == getpid()) {
        return false;
    }
    const ProcessHandle handle(pid);
    // Checked after the descriptor is open: from then on the number cannot pass to another.
    return handle.open() && identifyProcess(pid).startTime == process.startTime &&
           handle.signal(number);
}

} // namespace velquist::linux_backend
