#pragma once

// Telling processes apart on Linux by their number and start time, and following a process
// up to the processes that started it, through /proc.

#include "platform/platform_types.h"

#include <optional>
#include <sys/types.h>
#include <vector>

namespace velquist::linux_backend {

// The process `pid` as it runs now: its number and start time (clock ticks after boot).
// Not known when there is no such process or it has ended (a zombie).
PlayerIdentity identifyProcess(pid_t pid);

// True when `process` runs with its start time and is stopped (by a signal, or by a debugger).
bool isStopped(const PlayerIdentity& process);

// True when `pid` is the process `ancestor` (same number and start time) or one that it
// started, directly or further down. A process whose parent has exited belongs to init (or
// a subreaper) from then on, so only the living line of descent counts.
bool descendsFrom(pid_t pid, const PlayerIdentity& ancestor);

// The time now in the units of a process's start time (clock ticks after boot): a process
// that starts later has a start time at or above it.
std::uint64_t startTimeNow();

// `root` and every process it started, directly or further down, that runs now, the
// deepest first and `root` last; empty when `root` no longer runs. A process counts as a
// child only when it started after its parent, so a reused number never joins the tree.
std::vector<PlayerIdentity> processTree(const PlayerIdentity& root);

} // namespace velquist::linux_backend
