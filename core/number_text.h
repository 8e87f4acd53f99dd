#pragma once

#include <cstdint>
#include <string>

namespace velquist {

// The text of a number field: plain decimal, no sign for non-negative values, no leading
// zeros, no blanks, no separators ("0", "5", "120").
std::string numberText(std::int64_t value);

} // namespace velquist
