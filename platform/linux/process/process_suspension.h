#pragma once

// Holding a player's processes stopped while its entry is paused, and letting them go on.

#include "platform/platform_types.h"

#include <mutex>
#include <vector>

namespace velquist::linux_backend {

// Stops (SIGSTOP) every process of `root`'s tree (see processTree): `root` first and then
// those it started, level by level, so that none starts another unseen; the tree is then
// looked at again for any process started meanwhile, until none is left running. Each
// process is checked by its start time through a process descriptor (see signalProcess), so a
// reused number is never stopped, nor is this program. A process already stopped by someone
// else is left to them. Returns exactly the processes it stopped.
std::vector<PlayerIdentity> stopProcessTree(const PlayerIdentity& root);

// Continues (SIGCONT) each of `stopped` that still runs with its start time.
void continueProcesses(const std::vector<PlayerIdentity>& stopped);

// The players' processes this program holds stopped, by the entry (its launch) they were
// stopped for. Each is continued when its entry is let go, and all that are left when the
// holds go: a process is never left stopped by this program.
class HeldPlayers {
public:
    HeldPlayers() = default;
    ~HeldPlayers();
    HeldPlayers(const HeldPlayers&) = delete;
    HeldPlayers& operator=(const HeldPlayers&) = delete;

    // Stops `root`'s tree for the entry `launched`: true when any process was stopped.
    bool hold(const PlayerIdentity& launched, const PlayerIdentity& root);
    // Continues what is held for `launched`; nothing when nothing is.
    void letGo(const PlayerIdentity& launched);
    // Continues everything held.
    void letGoAll();

private:
    struct Held {
        PlayerIdentity launched;
        std::vector<PlayerIdentity> processes;
    };
    std::mutex mutex_;
    std::vector<Held> held_;
};

} // namespace velquist::linux_backend
