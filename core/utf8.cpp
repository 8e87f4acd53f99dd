/*
 * Converts between Unicode code points and UTF-8. appendUtf8 encodes code points, and both toUtf8
 * overloads build a fresh string: one through appendUtf8, the other by widening Latin-1 bytes.
 * decodeUtf8Char reads one sequence and returns 0 for any it will not accept, and decodeUtf8 walks
 * a whole byte string through it, giving nothing at the first such sequence.
 */
#include "core/utf8.h"

#include <algorithm>
#include <cstdint>

namespace velquist {

void appendUtf8(std::string& out, std::u32string_view text) {
    // Names in lists are mostly plain ASCII: one character, one byte.
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; })) {
        const std::size_t start = out.size();
        out.resize(start + text.size());
        std::transform(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(start),
                       [](char32_t c) { return static_cast<char>(c); });
        return;
    }
    // Sized once, exactly (so a short name stays in the string's own small buffer), and
    // written through a pointer instead of grown a byte at a time.
    std::size_t length = 0;
    for (const char32_t c : text) {
        // The byte count per code point must match the branches below exactly, because they write
        // through a raw pointer into space sized here: U+00E9 takes 2 bytes, U+20AC takes 3 and
        // U+1F600 takes 4.
        length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    const std::size_t start = out.size();
    // The string is resized once, before the pointer is taken, so the pointer stays valid for
    // every write.
    out.resize(start + length);
    char* p = out.data() + start;
    for (const char32_t c : text) {
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    appendUtf8(out, text);
    return out;
}

// Each byte from 0x80 up becomes two bytes. For example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3 and
// 0x80|(0xE9&0x3F) = 0xA9, so the output is the input's size plus `high`.
std::string toUtf8(std::string_view latin1) {
    const auto high = static_cast<std::size_t>(
        std::count_if(latin1.begin(), latin1.end(), [](char c) { return (c & 0x80) != 0; }));
    // Latin-1 and UTF-8 agree on every byte below 0x80, so such text is copied unchanged.
    if (high == 0) {
        return std::string(latin1);
    }
    std::string out;
    out.reserve(latin1.size() + high);
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// The caller must pass i < bytes.size(), since bytes[i] is read before any check.
std::size_t decodeUtf8Char(std::string_view bytes, std::size_t i, char32_t& decoded) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    if (b0 < 0x80) {
        decoded = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    // The lead byte picks the length. A continuation byte (10xxxxxx) or a byte from 0xF8 up
    // matches no pattern and gives 0.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        c = b0 & 0x1F;
        smallest = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        c = b0 & 0x0F;
        smallest = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        c = b0 & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() - i < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<std::uint8_t>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms fail the `smallest` test: C0 80 decodes to 0, which is less than 0x80. F4 90
    // 80 80 gives 0x110000, which is past the range. Encoded surrogates are refused as well.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    decoded = c;
    return length;
}

std::optional<std::u32string> decodeUtf8(std::string_view bytes) {
    // Every code point takes at least one byte, so there is one slot per input byte. The string is
    // shrunk to the slots used at the end.
    std::u32string out(bytes.size(), U'\0');
    char32_t* p = out.data();
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Each code point is decoded straight into its slot. A failure drops the whole result
        // rather than a partial one.
        const std::size_t length = decodeUtf8Char(bytes, i, *p);
        if (length == 0) {
            return std::nullopt;
        }
        ++p;
        i += length;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

} // namespace velquist
