#pragma once

#include <string_view>

namespace velquist {

// Letter case as file names and addresses are compared here: ASCII letters only, since the
// locale's tolower could fold other bytes too, and a UTF-8 name must stay as it is.

// `c` with an ASCII capital letter made small; any other byte as it is.
constexpr char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `a` and `b` are the same bytes, ASCII letter case aside.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether `text` ends in `suffix`, ASCII letter case aside.
bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// Whether a file name ends in ".spc", in any letter case.
bool hasSpcExtension(std::string_view name);

} // namespace velquist
