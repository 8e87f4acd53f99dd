#include "form/position_text.h"

#include "core/number_text.h"
#include "playback/time_match.h"

#include <cstdint>
#include <optional>

namespace velquist {
namespace {

std::string twoDigits(std::int64_t value) {
    std::string text = numberText(value);
    if (value < 10) {
        text.insert(text.begin(), '0');
    }
    return text;
}

std::string playingText(const WorkingState& state) {
    const std::int64_t index = entryIndex(state);
    const auto count = static_cast<std::int64_t>(state.cmbSpc.count());
    std::string text =
        numberText(index + 1) + " / " + numberText(count) + ", " + clockText(state.txtSpcTimer);
    if (const std::optional<std::int64_t> whole = entrySeconds(state.cmbTime.currentText)) {
        text += " / " + clockText(*whole);
    }
    if (state.clock.paused()) {
        text += ", paused";
    }
    return text;
}

// The list's entries and their times added up; entries whose time never ends count nothing.
std::string listText(const WorkingState& state) {
    const std::size_t count = state.cmbSpc.count();
    if (count == 0) {
        return "No list opened";
    }
    // The window shows this line after every event, and a full list's times take a while to
    // add up: the sum is kept until the times or the count change.
    struct Sum {
        std::uint64_t timesStamp = 0;
        std::size_t count = 0;
        std::int64_t seconds = 0;
    };
    thread_local Sum last;
    const std::uint64_t timesStamp = state.cmbTime.itemsStamp();
    if (last.timesStamp != timesStamp || last.count != count) {
        // Times of up to 10^15 seconds each: the sum stops short of overflowing.
        constexpr std::int64_t kLongest = std::int64_t{1} << 62;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < count && total < kLongest; ++i) {
            total += entrySeconds(state.cmbTime.item(static_cast<long long>(i))).value_or(0);
        }
        last = {timesStamp, count, total};
    }
    const std::int64_t total = last.seconds;
    return numberText(static_cast<std::int64_t>(count)) + (count == 1 ? " entry, " : " entries, ") +
           clockText(total);
}

} // namespace

std::string clockText(std::int64_t seconds) {
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::string rest = twoDigits(seconds % 60);
    if (hours > 0) {
        return numberText(hours) + ":" + twoDigits(minutes) + ":" + rest;
    }
    return numberText(minutes) + ":" + rest;
}

std::string positionText(const WorkingState& state) {
    // What happened on the way to the entry comes first, so that a narrow window shows it.
    std::string notes;
    for (const std::string& note : state.notes) {
        notes += note + " ";
    }
    if (state.clock.on()) {
        return notes + playingText(state);
    }
    switch (state.stopReason) {
    case StopReason::ListEnded:
        return notes + "The list has ended. " + listText(state);
    case StopReason::NoPlayer:
        return notes + "Stopped: no player was found for the entry. " + listText(state);
    case StopReason::NoProgram:
        return notes + "Stopped: " + state.stopDetail + ". " + listText(state);
    case StopReason::None:
        break;
    }
    return notes + listText(state);
}

} // namespace velquist
