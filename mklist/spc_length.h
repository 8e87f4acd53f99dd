#pragma once

#include "mklist/list_maker.h"

#include <string>

namespace velquist::mklist {

// The play length and fade that the tags of the SPC file at `path` give, read from the part
// of the file its tags can occupy; or why the file cannot be listed: it cannot be read, or is
// not a whole SPC file.
SpcLength readSpcLength(const std::string& path);

} // namespace velquist::mklist
