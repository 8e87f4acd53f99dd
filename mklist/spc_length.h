#pragma once

#include "mklist/list_maker.h"

#include <string>

namespace velquist::mklist {

// The play length the tag of the SPC file at `path` gives, read with libgme; or libgme's
// reason when it cannot open the file.
SpcLength readSpcLength(const std::string& path);

} // namespace velquist::mklist
