// Holding a player's processes while its entry is paused, against real processes: the whole
// tree is stopped and continued; a number that another process now has, a process someone
// else stopped and the program itself are never touched; and whatever is still held is
// continued when the holds go.

#include "platform/linux/process/process_suspension.h"
#include "platform/linux/process/process_tree.h"
#include "tests/platform/shell_child.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace velquist::linux_backend {
namespace {

using namespace std::chrono_literals;
using test::becomesStopped;
using test::processState;
using test::ShellChild;
using test::treeOf;

// A player that started two processes, and waits on after they end.
constexpr const char* kPlayerTree = "sleep 60 & sleep 60 & while :; do wait; done";

TEST(ProcessSuspension, StopsTheWholeTreeAndContinuesIt) {
    ShellChild player(kPlayerTree);
    ShellChild bystander("exec sleep 60");
    const auto tree = treeOf(player.identity(), 3);
    ASSERT_EQ(tree.size(), 3u);

    const std::vector<PlayerIdentity> stopped = stopProcessTree(player.identity());
    EXPECT_EQ(stopped.size(), 3u);
    for (const PlayerIdentity& process : tree) {
        EXPECT_TRUE(becomesStopped(process.process, true)) << "process " << process.process;
    }
    EXPECT_NE(processState(bystander.pid()), 'T');

    continueProcesses(stopped);
    for (const PlayerIdentity& process : tree) {
        EXPECT_TRUE(becomesStopped(process.process, false)) << "process " << process.process;
    }
}

// A process of the tree that someone else had stopped is not taken as stopped here, and so is
// not continued with the rest: it stays stopped for whoever stopped it.
TEST(ProcessSuspension, AProcessStoppedByAnotherIsLeftToIt) {
    ShellChild player("sleep 60 & while :; do wait; done");
    const auto tree = treeOf(player.identity(), 2);
    ASSERT_EQ(tree.size(), 2u);
    const PlayerIdentity& child = tree.front();
    ASSERT_EQ(kill(static_cast<pid_t>(child.process), SIGSTOP), 0);
    ASSERT_TRUE(becomesStopped(child.process, true));

    const std::vector<PlayerIdentity> stopped = stopProcessTree(player.identity());
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped.front(), player.identity());
    continueProcesses(stopped);
    EXPECT_TRUE(becomesStopped(player.pid(), false));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(processState(child.process), 'T');
}

// The number names another process now (another start time): it is neither stopped nor
// continued.
struct ReusedCase {
    const char* name;
    bool stoppedBefore; // the test stops the process itself first
    std::function<void(const PlayerIdentity& formerPlayer)> act;
};

class ReusedNumber : public testing::TestWithParam<ReusedCase> {};

TEST_P(ReusedNumber, IsLeftAlone) {
    ShellChild other("exec sleep 60");
    ASSERT_TRUE(other.identity().known());
    if (GetParam().stoppedBefore) {
        ASSERT_EQ(kill(other.pid(), SIGSTOP), 0);
        ASSERT_TRUE(becomesStopped(other.pid(), true));
    }
    PlayerIdentity formerPlayer = other.identity();
    formerPlayer.startTime -= 1;
    GetParam().act(formerPlayer);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(processState(other.pid()) == 'T', GetParam().stoppedBefore);
}

INSTANTIATE_TEST_SUITE_P(Processes, ReusedNumber,
                         testing::Values(ReusedCase{"NotStopped", false,
                                                    [](const PlayerIdentity& p) {
                                                        EXPECT_TRUE(stopProcessTree(p).empty());
                                                    }},
                                         ReusedCase{"NotContinued", true,
                                                    [](const PlayerIdentity& p) {
                                                        continueProcesses({p});
                                                    }},
                                         ReusedCase{"NotHeld", false,
                                                    [](const PlayerIdentity& p) {
                                                        HeldPlayers held;
                                                        EXPECT_FALSE(held.hold(p, p));
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopped, the program itself would never come back to continue anything.
TEST(ProcessSuspension, TheProgramItselfIsNeverStopped) {
    EXPECT_TRUE(stopProcessTree(identifyProcess(getpid())).empty());
}

// Each entry's processes go on when that entry is let go, and no other's; whatever is still
// held goes on when the holds go (the program ends).
TEST(HeldPlayers, LetsGoOneEntryAndAllThatAreLeftWhenTheyGo) {
    ShellChild first("exec sleep 60");
    ShellChild second("exec sleep 60");
    const PlayerIdentity firstEntry{1, 1};
    const PlayerIdentity secondEntry{2, 2};
    {
        HeldPlayers held;
        ASSERT_TRUE(held.hold(firstEntry, first.identity()));
        ASSERT_TRUE(held.hold(secondEntry, second.identity()));
        ASSERT_TRUE(becomesStopped(first.pid(), true));
        ASSERT_TRUE(becomesStopped(second.pid(), true));

        held.letGo(firstEntry);
        EXPECT_TRUE(becomesStopped(first.pid(), false));
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(processState(second.pid()), 'T');
    }
    EXPECT_TRUE(becomesStopped(second.pid(), false));
}

} // namespace
} // namespace velquist::linux_backend
