#pragma once

// One process named by a process file descriptor: a signal sent through it reaches that
// process or none, whatever its number has become meanwhile.

#include "platform/platform_types.h"

#include <sys/types.h>

namespace velquist::linux_backend {

class ProcessHandle {
public:
    explicit ProcessHandle(pid_t pid);
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool open() const { return fd_ >= 0; }
    bool signal(int number) const;

private:
    int fd_;
};

// Sends `number` to `process` when it is still the one that started at its start time; never
// to this program itself. False when it was not sent.
bool signalProcess(const PlayerIdentity& process, int number);

} // namespace velquist::linux_backend
