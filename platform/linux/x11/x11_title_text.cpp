/*
 * Compares window titles with only ASCII letters folded, and widens ISO 8859-1 bytes into UTF-8,
 * so that titles read in either encoding can be matched against a UTF-8 title.
 */
#include "platform/linux/x11/x11_title_text.h"

namespace velquist::linux_backend {
namespace {

// Folds A-Z only: the locale's tolower() could fold other bytes too.
char foldAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAsciiLetter(a[i]) != foldAsciiLetter(b[i])) {
            return false;
        }
    }
    return true;
}

std::string latin1ToUtf8(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size() * 2);
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // A byte from 0x80 to 0xFF takes two bytes: 0xE9 gives 0xC3 (its top two bits in the
            // lead byte) then 0xA9 (its low six bits).
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

} // namespace velquist::linux_backend
