#include "playback/time_match.h"

#include "core/number_text.h"

#include <algorithm>

namespace velquist {

bool timeReached(std::string_view timeText, std::int64_t seconds) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = timeText.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return false;
    }
    std::string_view digits =
        timeText.substr(first, timeText.find_last_not_of(kBlanks) + 1 - first);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // Compared as decimal text without leading zeros, so no length of digits can overflow.
    const std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    digits.remove_prefix(significant);
    return digits == numberText(seconds);
}

} // namespace velquist
