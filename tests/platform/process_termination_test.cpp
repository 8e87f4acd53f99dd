// Asking the player's processes to end: the player and what it started end; a bystander, a
// process whose number the player once had, and the program itself are never signalled.

#include "platform/linux/process/process_termination.h"
#include "platform/linux/process/process_tree.h"
#include "tests/platform/shell_child.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace velquist::linux_backend {
namespace {

using namespace std::chrono_literals;
using test::ShellChild;
using test::treeOf;

bool running(const PlayerIdentity& process) {
    const PlayerIdentity now = identifyProcess(static_cast<pid_t>(process.process));
    return now.known() && now.startTime == process.startTime;
}

TEST(ProcessTermination, EndsThePlayerAndWhatItStartedChildrenFirst) {
    // The shell waits on after its children have ended: only the signal ends it.
    ShellChild player("sleep 60 & sleep 60 & while :; do wait; done");
    ShellChild bystander("exec sleep 60");
    const PlayerIdentity root = identifyProcess(player.pid());
    const auto tree = treeOf(root, 3);
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree.back().process, root.process) << "the player itself comes last";

    EXPECT_TRUE(terminateProcessTree(root));
    EXPECT_TRUE(player.endedWithin(5s));
    EXPECT_TRUE(player.terminatedBySignal());
    for (const PlayerIdentity& process : tree) {
        for (int i = 0; i < 100 && running(process); ++i) {
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_FALSE(running(process)) << "process " << process.process;
    }
    EXPECT_FALSE(bystander.ended());
}

// The number names another process now (another start time): nothing is signalled.
TEST(ProcessTermination, AReusedNumberIsLeftAlone) {
    ShellChild other("exec sleep 60");
    PlayerIdentity formerPlayer = identifyProcess(other.pid());
    ASSERT_TRUE(formerPlayer.known());
    formerPlayer.startTime -= 1;
    EXPECT_FALSE(terminateProcessTree(formerPlayer));
    EXPECT_FALSE(other.endedWithin(300ms));
}

// The program's own process (and so its children) is never taken for the player's.
TEST(ProcessTermination, TheProgramItselfIsLeftAlone) {
    ShellChild child("exec sleep 60");
    EXPECT_FALSE(terminateProcessTree(identifyProcess(getpid())));
    EXPECT_FALSE(child.endedWithin(300ms));
}

TEST(ProcessTermination, AGonePlayerIsNotFound) {
    EXPECT_FALSE(terminateProcessTree({}));
    ShellChild gone("exit 0");
    const PlayerIdentity identity = identifyProcess(gone.pid());
    ASSERT_TRUE(gone.endedWithin(5s));
    EXPECT_FALSE(terminateProcessTree(identity));
}

} // namespace
} // namespace velquist::linux_backend
