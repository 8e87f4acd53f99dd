#pragma once

// One table of SPC files' tags against the length and fade they give and the seconds an entry
// of the file plays: read by the tag reader itself, and by velquist-mklist from files on disk.

#include "core/spc_tag.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velquist::test {

struct TagCase {
    const char* name;
    std::string file;
    std::optional<SpcTag> tag;       // nothing: not an SPC file
    std::optional<int> entrySeconds; // nothing: the tag gives no length
};

inline void PrintTo(const TagCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<TagCase>& spcTagCases();

} // namespace velquist::test
