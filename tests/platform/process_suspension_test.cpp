// Holding a player's processes while its entry is paused, against real processes: the whole
// tree is stopped and continued; a number that another process now has, a process someone
// else stopped and the program itself are never touched; and whatever is still held is
// continued when the holds go.

#include "platform/linux/process/process_suspension.h"
#include "platform/linux/process/process_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velquist::linux_backend {
namespace {

using namespace std::chrono_literals;

// A shell command run as a child of the test; killed with what it started (stopped processes
// too) and reaped when it goes, so that nothing outlives the test.
class Child {
public:
    explicit Child(const char* command) {
        const char* argv[] = {"/bin/sh", "-c", command, nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            pid_ = 0;
        }
    }
    ~Child() {
        if (pid_ > 0) {
            for (const PlayerIdentity& process : processTree(identity())) {
                kill(static_cast<pid_t>(process.process), SIGKILL);
            }
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    PlayerIdentity identity() const { return identifyProcess(pid_); }

private:
    pid_t pid_ = 0;
};

// The process's state letter from /proc/PID/stat ('T' while stopped), or '?' when it is gone.
char stateOf(std::uint64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() ? text[nameEnd + 2] : '?';
}

// Whether the process reaches the state (`stopped` or not) within a few seconds: a signal is
// taken a moment after it is sent.
bool becomes(std::uint64_t pid, bool stopped) {
    for (int i = 0; i < 250; ++i) {
        if ((stateOf(pid) == 'T') == stopped) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// The processes of `root`'s tree, waited for until the shell has started its children.
std::vector<PlayerIdentity> treeOf(const PlayerIdentity& root, std::size_t size) {
    std::vector<PlayerIdentity> tree;
    for (int i = 0; i < 250 && tree.size() < size; ++i) {
        tree = processTree(root);
        std::this_thread::sleep_for(20ms);
    }
    return tree;
}

// A player that started two processes, and waits on after they end.
constexpr const char* kPlayerTree = "sleep 60 & sleep 60 & while :; do wait; done";

TEST(ProcessSuspension, StopsTheWholeTreeAndContinuesIt) {
    Child player(kPlayerTree);
    Child bystander("exec sleep 60");
    const auto tree = treeOf(player.identity(), 3);
    ASSERT_EQ(tree.size(), 3u);

    const std::vector<PlayerIdentity> stopped = stopProcessTree(player.identity());
    EXPECT_EQ(stopped.size(), 3u);
    for (const PlayerIdentity& process : tree) {
        EXPECT_TRUE(becomes(process.process, true)) << "process " << process.process;
    }
    EXPECT_NE(stateOf(bystander.pid()), 'T');

    continueProcesses(stopped);
    for (const PlayerIdentity& process : tree) {
        EXPECT_TRUE(becomes(process.process, false)) << "process " << process.process;
    }
}

// A process of the tree that someone else had stopped is not taken as stopped here, and so is
// not continued with the rest: it stays stopped for whoever stopped it.
TEST(ProcessSuspension, AProcessStoppedByAnotherIsLeftToIt) {
    Child player("sleep 60 & while :; do wait; done");
    const auto tree = treeOf(player.identity(), 2);
    ASSERT_EQ(tree.size(), 2u);
    const PlayerIdentity& child = tree.front();
    ASSERT_EQ(kill(static_cast<pid_t>(child.process), SIGSTOP), 0);
    ASSERT_TRUE(becomes(child.process, true));

    const std::vector<PlayerIdentity> stopped = stopProcessTree(player.identity());
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped.front(), player.identity());
    continueProcesses(stopped);
    EXPECT_TRUE(becomes(player.pid(), false));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(stateOf(child.process), 'T');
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
    Child other("exec sleep 60");
    ASSERT_TRUE(other.identity().known());
    if (GetParam().stoppedBefore) {
        ASSERT_EQ(kill(other.pid(), SIGSTOP), 0);
        ASSERT_TRUE(becomes(other.pid(), true));
    }
    PlayerIdentity formerPlayer = other.identity();
    formerPlayer.startTime -= 1;
    GetParam().act(formerPlayer);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(stateOf(other.pid()) == 'T', GetParam().stoppedBefore);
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
    Child first("exec sleep 60");
    Child second("exec sleep 60");
    const PlayerIdentity firstEntry{1, 1};
    const PlayerIdentity secondEntry{2, 2};
    {
        HeldPlayers held;
        ASSERT_TRUE(held.hold(firstEntry, first.identity()));
        ASSERT_TRUE(held.hold(secondEntry, second.identity()));
        ASSERT_TRUE(becomes(first.pid(), true));
        ASSERT_TRUE(becomes(second.pid(), true));

        held.letGo(firstEntry);
        EXPECT_TRUE(becomes(first.pid(), false));
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(stateOf(second.pid()), 'T');
    }
    EXPECT_TRUE(becomes(second.pid(), false));
}

} // namespace
} // namespace velquist::linux_backend
