#pragma once

#include <string>
#include <vector>

namespace velquist::mklist {

// Sorts UTF-8 file names as people sort them: numbers by their value ("track 2" before
// "track 10"), letter case ignored; names that still compare equal by their bytes, so the
// order never depends on the order the folder gave.
void sortNaturally(std::vector<std::string>& names);

} // namespace velquist::mklist
