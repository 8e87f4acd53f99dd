#pragma once

#include <string>
#include <string_view>

namespace velquist {

// `seconds` (0 to 999) as exactly three digits: "095".
std::string threeDigitTime(int seconds);

// One line of a list: the name, a comma, the three-digit time and CR LF.
std::string listLine(std::string_view name, int seconds);

} // namespace velquist
