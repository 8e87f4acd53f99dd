#include "platform/linux/process_tree.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace velquist::linux_backend {
namespace {

// Deeper than any real chain of launchers; a longer walk stops there.
constexpr int maxAncestry = 256;

struct ProcessStat {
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
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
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
        if (number == 4) {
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
    if (!stat) {
        return {};
    }
    return {static_cast<std::uint64_t>(pid), stat->startTime};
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

} // namespace velquist::linux_backend
