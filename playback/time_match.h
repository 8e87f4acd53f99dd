#pragma once

#include <cstdint>
#include <string_view>

namespace velquist {

// Whether an entry whose time box reads `timeText` ends after `seconds` seconds: the text,
// with blanks, tabs, CR and LF around it removed, is one or more decimal digits whose value
// is `seconds` ("090" and " 90" both end at 90). Any other text never ends its entry.
bool timeReached(std::string_view timeText, std::int64_t seconds);

} // namespace velquist
