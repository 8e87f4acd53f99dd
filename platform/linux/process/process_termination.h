#pragma once

// Asking a process and the processes it started to end cleanly, on Linux.

#include "platform/platform_types.h"

namespace velquist::linux_backend {

// Sends SIGTERM to every process of `root`'s tree (see processTree), the ones it started
// first and `root` last. Each process is held by a process file descriptor and checked by
// its start time before the signal goes, so a number that passed to another program in the
// meantime is never signalled; this program itself never is. Never SIGKILL. False when no
// process of the tree could be signalled: `root` no longer runs. (A `root` that ends on its
// own once the processes it started have ended, before its own signal goes, was asked to end
// all the same.)
bool terminateProcessTree(const PlayerIdentity& root);

} // namespace velquist::linux_backend
