#include "playback/time_match.h"

#include "core/number_text.h"

#include <algorithm>

namespace velquist {
namespace {

// The digits of a time box's text without the blanks around them or leading zeros ("0" for
// zero); nothing when the text is not all digits.
std::optional<std::string_view> significantDigits(std::string_view timeText) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = timeText.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view digits =
        timeText.substr(first, timeText.find_last_not_of(kBlanks) + 1 - first);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

} // namespace

bool timeReached(std::string_view timeText, std::int64_t seconds) {
    // Compared as decimal text, so no length of digits can overflow.
    const std::optional<std::string_view> digits = significantDigits(timeText);
    return digits && *digits == numberText(seconds);
}

std::optional<std::int64_t> entrySeconds(std::string_view timeText) {
    const std::optional<std::string_view> digits = significantDigits(timeText);
    if (!digits || digits->size() > 15) {
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    for (const char c : *digits) {
        seconds = seconds * 10 + (c - '0');
    }
    return seconds;
}

} // namespace velquist
