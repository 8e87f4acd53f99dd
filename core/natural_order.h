#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// Whether file name `a` comes before `b` as people order names: runs of digits by their value
// ("track 2" before "track 10"), ASCII letters whatever their case; names that still compare
// equal by their bytes, so the order never depends on the order a folder gave.
bool naturallyBefore(std::string_view a, std::string_view b);

// Sorts UTF-8 file names by naturallyBefore.
void sortNaturally(std::vector<std::string>& names);

} // namespace velquist
