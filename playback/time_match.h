#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velquist {

// Whether an entry whose time box reads `timeText` ends after `seconds` seconds: the text,
// with blanks, tabs, CR and LF around it removed, is one or more decimal digits whose value
// is `seconds` ("090" and " 90" both end at 90). Any other text never ends its entry.
bool timeReached(std::string_view timeText, std::int64_t seconds);

// The seconds after which an entry whose time box reads `timeText` ends, read by the same
// rule; nothing when it never ends, or only after more than 10^15 seconds.
std::optional<std::int64_t> entrySeconds(std::string_view timeText);

} // namespace velquist
