/*
 * Builds a list's text from file names in the order given, putting each name through up to three
 * checks before working out its time: the 32,767-entry cap, the list-name rules, then the
 * `lengthOf` reader. Whichever check fails first adds one report naming the file. A file that
 * passes all three is written as one line and counted. A time past 999 seconds adds a report too,
 * but the file is still written.
 */
#include "mklist/list_maker.h"

#include "core/spc_tag.h"
#include "playlist/list_line.h"
#include "playlist/list_name.h"

namespace velquist::mklist {
namespace {

std::string quoted(const std::string& name) {
    return "\"" + printableName(name) + "\"";
}

} // namespace

MadeList makeList(const std::vector<std::string>& names,
                  const std::function<SpcLength(const std::string&)>& lengthOf,
                  const TimeOptions& options) {
    MadeList list;
    for (const std::string& name : names) {
        // The cap is checked before anything else, so names after it are neither opened nor
        // checked against the list-name rules.
        if (list.entries == kMostEntries) {
            list.reports.push_back("left out " + quoted(name) +
                                   ": a list holds at most 32,767 entries");
            continue;
        }
        if (const auto why = whyNotListName(name)) {
            list.reports.push_back("left out " + quoted(name) + ": " + *why);
            continue;
        }
        const SpcLength length = lengthOf(name);
        if (!length.ok) {
            list.reports.push_back("left out " + quoted(name) + ": " + length.reason);
            continue;
        }
        // A fade only adds to a length: a file without one gets the default all the same.
        std::optional<long long> playedMs = length.lengthMs;
        // The fade is added only to a positive length. A length of 0 or none goes to playTime
        // unchanged, so the fade cannot turn the default time into a tagged one.
        if (options.withFade && playedMs && *playedMs > 0) {
            *playedMs += length.fadeMs.value_or(0);
        }
        const PlayTime time = playTime(playedMs, options.addSeconds, options.defaultSeconds);
        // The line is still written, at 999 seconds, with a report giving the time that was
        // wanted.
        if (time.capped) {
            list.reports.push_back(quoted(name) + ": " + std::to_string(time.wanted) +
                                   " seconds is longer than a list can hold; written as 999");
        }
        list.text += listLine(name, time.seconds);
        ++list.entries;
    }
    return list;
}

} // namespace velquist::mklist
