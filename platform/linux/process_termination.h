#pragma once

// Asking a process and the processes it started to end cleanly, on Linux.

#include "platform/platform.h"

namespace velquist::linux_backend {

// Sends SIGTERM to every process of `root`'s tree (see processTree), the ones it started
// first and `root` last. Each process is held by a process file descriptor and checked by
// its start time before the signal goes, so a number that passed to another program in the
// meantime is never signalled; this program itself never is. Never SIGKILL. False when
// `root` no longer runs or could not be signalled.
bool terminateProcessTree(const PlayerIdentity& root);

} // namespace velquist::linux_backend
