/*
 * Starts a shell command through posix_spawn with this process's environment. On destruction it
 * sends SIGKILL to each process linux_backend::processTree lists for the shell, then to the shell,
 * and reaps it. ended() polls waitpid without blocking and remembers the reap, so later calls and
 * the destructor never wait on it again; endedWithin repeats that every 20 ms. The free helpers
 * poll /proc the same way for about five seconds, until a tree has grown or a process's stop state
 * has changed.
 */
#include "tests/platform/shell_child.h"

#include "platform/linux/process/process_tree.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velquist::test {

using namespace std::chrono_literals;

ShellChild::ShellChild(const char* command) {
    const char* argv[] = {"/bin/sh", "-c", command, nullptr};
    // On failure pid_ is set back to 0, which the destructor takes as nothing to end.
    if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        pid_ = 0;
    }
}

ShellChild::~ShellChild() {
    if (pid_ <= 0 || ended()) {
        return;
    }
    // The tree is read through the shell's identity while the shell still runs; SIGKILL ends
    // stopped processes as well.
    for (const PlayerIdentity& process : linux_backend::processTree(identity())) {
        kill(static_cast<pid_t>(process.process), SIGKILL);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

PlayerIdentity ShellChild::identity() const {
    return linux_backend::identifyProcess(pid_);
}

bool ShellChild::ended() {
    if (reaped_) {
        return true;
    }
    int status = 0;
    // WNOHANG makes this a check: waitpid returns 0 while the shell still runs.
    reaped_ = waitpid(pid_, &status, WNOHANG) == pid_;
    if (reaped_) {
        // Only SIGTERM counts: a shell ended by SIGKILL, or one that exits normally, leaves this
        // false.
        terminatedBySignal_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    }
    return reaped_;
}

bool ShellChild::endedWithin(std::chrono::milliseconds limit) {
    for (auto waited = 0ms; waited < limit; waited += 20ms) {
        if (ended()) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return ended();
}

std::vector<PlayerIdentity> treeOf(const PlayerIdentity& root, std::size_t size) {
    std::vector<PlayerIdentity> tree;
    // At most 250 reads 20 ms apart, about five seconds; the last tree read is returned even when
    // it holds fewer than size processes.
    for (int i = 0; i < 250 && tree.size() < size; ++i) {
        tree = linux_backend::processTree(root);
        std::this_thread::sleep_for(20ms);
    }
    return tree;
}

char processState(std::uint64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    // The state follows ") " after the command name, and the name may itself hold ')', hence the
    // last one: in "42 (a) b) S 1", nameEnd is the second ')' and text[nameEnd + 2] is 'S'. A
    // vanished process gives empty text and so '?'.
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() ? text[nameEnd + 2] : '?';
}

bool becomesStopped(std::uint64_t pid, bool stopped) {
    for (int i = 0; i < 250; ++i) {
        if ((processState(pid) == 'T') == stopped) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

} // namespace velquist::test
