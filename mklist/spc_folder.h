#pragma once

#include <string>
#include <vector>

namespace velquist::mklist {

// The SPC files of one folder: the entries whose names end in ".spc" (any letter case),
// subfolders left out. Names are the bytes the folder holds, in no particular order.
struct SpcFolder {
    bool ok = false;
    std::string reason;                  // why the folder cannot be read; empty when ok
    std::vector<std::string> files;      // regular files (or links to them)
    std::vector<std::string> notRegular; // neither a file nor a folder: FIFOs, dead links, ...
};

SpcFolder readSpcFolder(const std::string& folder);

} // namespace velquist::mklist
