#include "playlist/list_file_text.h"

#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace velquist {
namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F. The five bytes it leaves undefined
// keep their C1 control code points, as Windows itself maps them.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

enum class Encoding { Utf8, Windows1252 };

// How many times `byte` occurs in `bytes`; memchr finds each one fast.
std::size_t occurrences(std::string_view bytes, char byte) {
    std::size_t count = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while ((p = static_cast<const char*>(
                std::memchr(p, byte, static_cast<std::size_t>(end - p)))) != nullptr) {
        ++count;
        ++p;
    }
    return count;
}

// Decodes `bytes` into `out` (already sized for the worst case) at `p`, writing every line
// end as CR LF. Returns the end of what was written, or nullptr when the bytes are not
// valid in `encoding`.
char32_t* decodeWithCrLf(std::string_view bytes, Encoding encoding, char32_t* p) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (byte == '\r' || byte == '\n') {
            *p++ = U'\r';
            *p++ = U'\n';
            const bool crLf = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
            i += crLf ? 2 : 1;
        } else if (byte < 0x80) {
            *p++ = byte;
            ++i;
        } else if (encoding == Encoding::Windows1252) {
            *p++ = byte < 0xA0 ? kWindows1252High[byte - 0x80] : char32_t{byte};
            ++i;
        } else {
            const std::size_t length = decodeUtf8Char(bytes, i, *p);
            if (length == 0) {
                return nullptr;
            }
            ++p;
            i += length;
        }
    }
    return p;
}

} // namespace

ListFileText listFileText(std::string_view bytes, std::u32string_view prefix) {
    if (bytes.find('\0') != std::string_view::npos) {
        return {false, {}, "it holds a NUL byte, so it is not a text file"};
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }

    // Each byte gives at most one character, and a lone line end two; two more for a last
    // line end that the file lacks.
    const std::size_t lineEnds = occurrences(bytes, '\r') + occurrences(bytes, '\n');
    ListFileText result{
        true, std::u32string(prefix.size() + bytes.size() + lineEnds + 2, U'\0'), {}};
    char32_t* const start = std::copy(prefix.begin(), prefix.end(), result.text.data());

    char32_t* end = decodeWithCrLf(bytes, Encoding::Utf8, start);
    if (end == nullptr) {
        end = decodeWithCrLf(bytes, Encoding::Windows1252, start);
    }
    if (end != start && end[-1] != U'\n') {
        *end++ = U'\r';
        *end++ = U'\n';
    }
    result.text.resize(static_cast<std::size_t>(end - result.text.data()));
    return result;
}

} // namespace velquist
