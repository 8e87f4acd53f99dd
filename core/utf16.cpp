#include "core/utf16.h"

#include "core/utf8.h"

#include <cstddef>

namespace velquist {

std::optional<std::string> utf16ToUtf8(std::string_view bytes, ByteOrder order) {
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto unitAt = [bytes, order](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return order == ByteOrder::LittleEndian ? static_cast<char32_t>(first | (second << 8))
                                                : static_cast<char32_t>((first << 8) | second);
    };
    std::string out;
    // Each unit gives at most three bytes of UTF-8 (a pair of units gives four).
    out.reserve(bytes.size() / 2 * 3);
    char32_t c = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        c = unitAt(i);
        if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt; // a low surrogate with no high one before it
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            const char32_t low = i + 2 < bytes.size() ? unitAt(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF) {
                return std::nullopt;
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, std::u32string_view(&c, 1));
    }
    return out;
}

} // namespace velquist
