#include "platform/linux/process/process_termination.h"

#include "platform/linux/process/process_handle.h"
#include "platform/linux/process/process_tree.h"

#include <csignal>
#include <unistd.h>

namespace velquist::linux_backend {

bool terminateProcessTree(const PlayerIdentity& root) {
    // The program's own tree is never the player's: its children are its own.
    if (root.process == static_cast<std::uint64_t>(getpid())) {
        return false;
    }
    bool signalledAny = false;
    for (const PlayerIdentity& process : processTree(root)) {
        const bool signalled = signalProcess(process, SIGTERM);
        signalledAny = signalledAny || signalled;
    }
    return signalledAny;
}

} // namespace velquist::linux_backend
