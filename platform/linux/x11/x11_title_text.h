#pragma once

// Text rules for the titles of other programs' windows.

#include <string>
#include <string_view>

namespace velquist::linux_backend {

// True when the two texts are equal once the ASCII letters A-Z are taken as a-z. Every
// other byte, those of non-ASCII characters included, must be equal as it is.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

// The UTF-8 form of ISO 8859-1 text (each byte is the code point of the same value).
std::string latin1ToUtf8(std::string_view latin1);

} // namespace velquist::linux_backend
