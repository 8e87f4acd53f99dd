#include "platform/linux/process/process_suspension.h"

#include "platform/linux/process/process_handle.h"
#include "platform/linux/process/process_tree.h"

#include <algorithm>
#include <csignal>
#include <unistd.h>
#include <utility>

namespace velquist::linux_backend {
namespace {

// A tree whose processes keep starting others faster than they are stopped is not followed
// further than this many looks; what was stopped is held all the same.
constexpr int kLooks = 8;

bool contains(const std::vector<PlayerIdentity>& processes, const PlayerIdentity& process) {
    return std::find(processes.begin(), processes.end(), process) != processes.end();
}

} // namespace

std::vector<PlayerIdentity> stopProcessTree(const PlayerIdentity& root) {
    std::vector<PlayerIdentity> stopped;
    // The program's own tree is never the player's: its children are its own.
    if (root.process == static_cast<std::uint64_t>(getpid())) {
        return stopped;
    }
    for (int look = 0; look < kLooks; ++look) {
        std::vector<PlayerIdentity> tree = processTree(root);
        // The tree comes deepest first: the root and the levels near it are stopped first.
        std::reverse(tree.begin(), tree.end());
        bool stoppedMore = false;
        for (const PlayerIdentity& process : tree) {
            if (contains(stopped, process) || isStopped(process)) {
                continue;
            }
            if (signalProcess(process, SIGSTOP)) {
                stopped.push_back(process);
                stoppedMore = true;
            }
        }
        if (!stoppedMore) {
            break;
        }
    }
    return stopped;
}

void continueProcesses(const std::vector<PlayerIdentity>& stopped) {
    for (const PlayerIdentity& process : stopped) {
        signalProcess(process, SIGCONT);
    }
}

HeldPlayers::~HeldPlayers() {
    letGoAll();
}

bool HeldPlayers::hold(const PlayerIdentity& launched, const PlayerIdentity& root) {
    std::vector<PlayerIdentity> stopped = stopProcessTree(root);
    if (stopped.empty()) {
        return false;
    }
    const std::lock_guard lock(mutex_);
    const auto same = std::find_if(held_.begin(), held_.end(),
                                   [&](const Held& h) { return h.launched == launched; });
    if (same != held_.end()) {
        same->processes.insert(same->processes.end(), stopped.begin(), stopped.end());
    } else {
        held_.push_back({launched, std::move(stopped)});
    }
    return true;
}

void HeldPlayers::letGo(const PlayerIdentity& launched) {
    std::vector<Held> going;
    {
        const std::lock_guard lock(mutex_);
        const auto first = std::stable_partition(
            held_.begin(), held_.end(), [&](const Held& h) { return !(h.launched == launched); });
        std::move(first, held_.end(), std::back_inserter(going));
        held_.erase(first, held_.end());
    }
    for (const Held& held : going) {
        continueProcesses(held.processes);
    }
}

void HeldPlayers::letGoAll() {
    std::vector<Held> going;
    {
        const std::lock_guard lock(mutex_);
        going.swap(held_);
    }
    for (const Held& held : going) {
        continueProcesses(held.processes);
    }
}

} // namespace velquist::linux_backend
