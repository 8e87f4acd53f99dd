// Asking the player's processes to end: the player and what it started end; a bystander, a
// process whose number the player once had, and the program itself are never signalled.

#include "platform/linux/process/process_termination.h"
#include "platform/linux/process/process_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velquist::linux_backend {
namespace {

using namespace std::chrono_literals;

// A shell command run as a child of the test, ended and reaped when it goes.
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
        if (pid_ > 0 && !ended()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // Whether it has ended; reaps it when it has.
    bool ended() {
        if (reaped_) {
            return true;
        }
        int status = 0;
        reaped_ = waitpid(pid_, &status, WNOHANG) == pid_;
        if (reaped_) {
            terminatedBySignal_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
        }
        return reaped_;
    }
    bool endedWithin(std::chrono::milliseconds limit) {
        for (auto waited = 0ms; waited < limit; waited += 20ms) {
            if (ended()) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return ended();
    }
    bool terminatedBySignal() const { return terminatedBySignal_; }

private:
    pid_t pid_ = 0;
    bool reaped_ = false;
    bool terminatedBySignal_ = false;
};

// The processes of `root`'s tree, waited for until the shell has started its children.
std::vector<PlayerIdentity> treeOf(const PlayerIdentity& root, std::size_t size) {
    std::vector<PlayerIdentity> tree;
    for (int i = 0; i < 250 && tree.size() < size; ++i) {
        tree = processTree(root);
        std::this_thread::sleep_for(20ms);
    }
    return tree;
}

bool running(const PlayerIdentity& process) {
    const PlayerIdentity now = identifyProcess(static_cast<pid_t>(process.process));
    return now.known() && now.startTime == process.startTime;
}

TEST(ProcessTermination, EndsThePlayerAndWhatItStartedChildrenFirst) {
    // The shell waits on after its children have ended: only the signal ends it.
    Child player("sleep 60 & sleep 60 & while :; do wait; done");
    Child bystander("exec sleep 60");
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
    Child other("exec sleep 60");
    PlayerIdentity formerPlayer = identifyProcess(other.pid());
    ASSERT_TRUE(formerPlayer.known());
    formerPlayer.startTime -= 1;
    EXPECT_FALSE(terminateProcessTree(formerPlayer));
    EXPECT_FALSE(other.endedWithin(300ms));
}

// The program's own process (and so its children) is never taken for the player's.
TEST(ProcessTermination, TheProgramItselfIsLeftAlone) {
    Child child("exec sleep 60");
    EXPECT_FALSE(terminateProcessTree(identifyProcess(getpid())));
    EXPECT_FALSE(child.endedWithin(300ms));
}

TEST(ProcessTermination, AGonePlayerIsNotFound) {
    EXPECT_FALSE(terminateProcessTree({}));
    Child gone("exit 0");
    const PlayerIdentity identity = identifyProcess(gone.pid());
    ASSERT_TRUE(gone.endedWithin(5s));
    EXPECT_FALSE(terminateProcessTree(identity));
}

} // namespace
} // namespace velquist::linux_backend
