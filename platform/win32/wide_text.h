#pragma once

// Texts between the program (UTF-8) and the Windows API (UTF-16).

#include <optional>
#include <string>
#include <string_view>

namespace velquist::win32 {

// The UTF-16 form of `utf8` to hand to a Windows function, or nothing when `utf8` is not
// well-formed UTF-8 or holds a NUL (the function would silently stop reading there, and
// "a.spc<NUL>x" would be taken for "a.spc").
std::optional<std::wstring> toApiText(std::string_view utf8);

// The UTF-8 form of a text from a Windows function; an unpaired surrogate becomes U+FFFD.
std::string fromApiText(std::wstring_view utf16);

} // namespace velquist::win32
