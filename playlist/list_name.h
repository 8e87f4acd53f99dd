#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquist {

// Why the file name `name` (its bytes as the folder holds them) cannot stand in a list, or
// nothing when it can. A list line is the name, a comma, three characters and CR LF, read
// as UTF-8: a name may hold no comma, CR or LF, must be valid UTF-8, may not begin with a
// byte-order mark (which a reader drops from the start of a list), and may hold no "\"
// (which the program reads as a folder separator, so another file would be sought).
std::optional<std::string> whyNotListName(std::string_view name);

// `name` fit to show in a message: valid UTF-8 as it is, control characters and bytes that
// are not UTF-8 written as \r, \n, \t or \xNN, and a backslash as "\\" unless
// `escapeBackslash` is false (a Windows path, where it separates folders).
std::string printableName(std::string_view name, bool escapeBackslash = true);

} // namespace velquist
