#pragma once

#include "core/entry_list.h"
#include "core/spc_tag.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velquist::mklist {

// A list can name at most this many entries: the program's lists hold no more.
constexpr std::size_t kMostEntries = EntryList::kCapacity;

// What the file's tag says about its play length and fade, or why the file cannot be read.
struct SpcLength {
    bool ok = false;
    std::string reason;                // why the file cannot be listed; empty when ok
    std::optional<long long> lengthMs; // the tagged length; nothing when the tag gives none
    std::optional<long long> fadeMs;   // the tagged fade; nothing when the tag gives none
};

struct TimeOptions {
    int addSeconds = 0;
    int defaultSeconds = kUntaggedEntrySeconds;
    // The fade is played after the length, so a file's time is both; without it, the length
    // alone (for a player that fades out within the time it is given).
    bool withFade = true;
};

// A list's text, and one message for every file left out or changed on the way.
struct MadeList {
    std::string text;
    std::size_t entries = 0;
    std::vector<std::string> reports;
};

// The list of the files `names`, in that order, each with the time its length and fade (asked
// of `lengthOf`) give. A file whose name cannot stand in a list is left out without being
// opened, a file that cannot be read is left out, a time past 999 seconds is written as 999,
// and the files after the first 32,767 entries are left out; each is reported.
MadeList makeList(const std::vector<std::string>& names,
                  const std::function<SpcLength(const std::string&)>& lengthOf,
                  const TimeOptions& options);

} // namespace velquist::mklist
