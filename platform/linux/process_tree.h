#pragma once

// Telling processes apart on Linux by their number and start time, and following a process
// up to the processes that started it, through /proc.

#include "platform/platform.h"

#include <optional>
#include <sys/types.h>

namespace velquist::linux_backend {

// The process `pid` as it runs now: its number and start time (clock ticks after boot).
// Not known when there is no such process.
PlayerIdentity identifyProcess(pid_t pid);

// True when `pid` is the process `ancestor` (same number and start time) or one that it
// started, directly or further down. A process whose parent has exited belongs to init (or
// a subreaper) from then on, so only the living line of descent counts.
bool descendsFrom(pid_t pid, const PlayerIdentity& ancestor);

} // namespace velquist::linux_backend
