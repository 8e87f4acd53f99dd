#include "playlist/list_file_text.h"

#include "core/utf8.h"

#include <array>
#include <cstdint>

namespace velquist {
namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F. The five bytes it leaves undefined
// keep their C1 control code points, as Windows itself maps them.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::u32string decodeWindows1252(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        text.push_back(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b});
    }
    return text;
}

std::u32string withCrLfLineEnds(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r') {
            out += U"\r\n";
            if (i + 1 < text.size() && text[i + 1] == U'\n') {
                ++i;
            }
        } else if (c == U'\n') {
            out += U"\r\n";
        } else {
            out.push_back(c);
        }
    }
    if (!out.empty() && out.back() != U'\n') {
        out += U"\r\n";
    }
    return out;
}

} // namespace

ListFileText listFileText(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) {
        return {false, {}, "it holds a NUL byte, so it is not a text file"};
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string_view body = bytes;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        body.remove_prefix(kByteOrderMark.size());
    }
    std::optional<std::u32string> text = decodeUtf8(body);
    if (!text) {
        text = decodeWindows1252(body);
    }
    return {true, withCrLfLineEnds(*text), {}};
}

} // namespace velquist
