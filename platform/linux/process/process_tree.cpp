#include "platform/linux/process/process_tree.h"

#include <cerrno>
#include <charconv>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace velquist::linux_backend {
namespace {

// Deeper than any real chain of launchers; a longer walk stops there.
constexpr int maxAncestry = 256;

struct CloseDirectory {
    void operator()(DIR* directory) const { closedir(directory); }
};

// The whole of a file under /proc, or nothing. A process that ends while its file is read
// makes the read fail (ESRCH): that is no content, and must not throw, as a read error in a
// file stream does.
std::optional<std::string> readProcFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return text;
}

struct ProcessStat {
    bool ended = false;   // a zombie, or dead: it has ended and waits to be collected
    bool stopped = false; // stopped by a signal, or by a debugger
    pid_t parent = 0;
    std::uint64_t startTime = 0;
};

// The parent and start time from /proc/PID/stat. The command name, field 2, is in
// parentheses and may itself hold blanks and parentheses, so the fields are counted from the
// last ")": the 3rd field (state) follows it, the 4th is the parent, the 22nd the start time.
std::optional<ProcessStat> readStat(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    const std::optional<std::string> read = readProcFile("/proc/" + std::to_string(pid) + "/stat");
    if (!read) {
        return std::nullopt;
    }
    const std::string& text = *read;
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    ProcessStat stat;
    bool haveParent = false;
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        const char* end = field.data() + field.size();
        if (number == 3) {
            stat.ended = field == "Z" || field == "X";
            stat.stopped = field == "T" || field == "t";
        } else if (number == 4) {
            haveParent = std::from_chars(field.data(), end, stat.parent).ec == std::errc{};
        } else if (number == 22) {
            const bool ok = std::from_chars(field.data(), end, stat.startTime).ec == std::errc{};
            return ok && haveParent ? std::optional(stat) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

PlayerIdentity identifyProcess(pid_t pid) {
    const auto stat = readStat(pid);
    if (!stat || stat->ended) {
        return {};
    }
    return {static_cast<std::uint64_t>(pid), stat->startTime};
}

bool isStopped(const PlayerIdentity& process) {
    const auto stat = readStat(static_cast<pid_t>(process.process));
    return process.known() && stat && stat->startTime == process.startTime && stat->stopped;
}

bool descendsFrom(pid_t pid, const PlayerIdentity& ancestor) {
    if (!ancestor.known()) {
        return false;
    }
    for (int step = 0; step < maxAncestry && pid > 0; ++step) {
        const auto stat = readStat(pid);
        if (!stat) {
            return false;
        }
        if (static_cast<std::uint64_t>(pid) == ancestor.process) {
            return stat->startTime == ancestor.startTime;
        }
        // A parent always started before its child: once the line reaches processes older
        // than the ancestor, the ancestor cannot lie further up.
        if (stat->startTime < ancestor.startTime) {
            return false;
        }
        pid = stat->parent;
    }
    return false;
}

std::uint64_t startTimeNow() {
    // The kernel counts start times from boot, suspended time included: CLOCK_BOOTTIME.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ticksPerSecond = static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK));
    return static_cast<std::uint64_t>(now.tv_sec) * ticksPerSecond +
           static_cast<std::uint64_t>(now.tv_nsec) * ticksPerSecond / 1'000'000'000u;
}

std::vector<PlayerIdentity> processTree(const PlayerIdentity& root) {
    const auto rootStat = readStat(static_cast<pid_t>(root.process));
    if (!root.known() || !rootStat || rootStat->startTime != root.startTime) {
        return {};
    }
    std::multimap<pid_t, PlayerIdentity> children; // by parent
    const std::unique_ptr<DIR, CloseDirectory> proc(opendir("/proc"));
    for (dirent* entry = proc ? readdir(proc.get()) : nullptr; entry != nullptr;
         entry = readdir(proc.get())) {
        pid_t pid = 0;
        const char* name = entry->d_name;
        const char* end = name + std::char_traits<char>::length(name);
        if (std::from_chars(name, end, pid).ptr != end || pid <= 0) {
            continue;
        }
        if (const auto stat = readStat(pid)) {
            children.emplace(stat->parent,
                             PlayerIdentity{static_cast<std::uint64_t>(pid), stat->startTime});
        }
    }
    // Level by level down from the root, then the deepest level first.
    std::vector<std::vector<PlayerIdentity>> levels{{root}};
    for (int depth = 0; depth < maxAncestry && !levels.back().empty(); ++depth) {
        std::vector<PlayerIdentity> next;
        for (const PlayerIdentity& parent : levels.back()) {
            const auto [first, last] = children.equal_range(static_cast<pid_t>(parent.process));
            for (auto child = first; child != last; ++child) {
                if (child->second.startTime >= parent.startTime) {
                    next.push_back(child->second);
                }
            }
        }
        levels.push_back(std::move(next));
    }
    std::vector<PlayerIdentity> tree;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        tree.insert(tree.end(), level->begin(), level->end());
    }
    return tree;
}

} // namespace velquist::linux_backend
