#include "playlist/list_file_text.h"

#include "core/utf16.h"
#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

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

// A high bit in each byte of `word` that needs decoding: not ASCII, or a line end. Only the
// lowest flag is exact (a borrow may flag bytes above it), which is all the reader uses.
std::uint64_t specialBytes(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighBits; };
    return (word & kHighBits) | zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\n'));
}

// Copies the run of plain ASCII (no line end) that starts at `bytes[i]` to `p`, eight
// bytes at a time: such text needs no decoding. Advances `i` and `p` past it.
template <class Char> void copyPlainAscii(std::string_view bytes, std::size_t& i, Char*& p) {
    if constexpr (std::endian::native == std::endian::little) {
        while (bytes.size() - i >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            const std::uint64_t special = specialBytes(word);
            // The whole word is written, but only its plain bytes are kept: the output has
            // room for every byte of the input that is still to come.
            const std::size_t plain =
                special == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(special)) / 8;
            if constexpr (sizeof(Char) == 1) {
                std::memcpy(p, &word, sizeof word);
            } else {
                for (std::size_t k = 0; k < 8; ++k) {
                    p[k] = static_cast<Char>((word >> (8 * k)) & 0xFF);
                }
            }
            p += plain;
            i += plain;
            if (plain < 8) {
                return;
            }
        }
    }
    while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) < 0x80 && bytes[i] != '\r' &&
           bytes[i] != '\n') {
        *p++ = static_cast<Char>(bytes[i++]);
    }
}

// Decodes `bytes` at `p`, which has room for the worst case, writing every line end as
// CR LF. Returns the end of what was written, or nullptr when the bytes are not valid in
// `encoding` or, for a one-byte `Char`, hold a character past U+00FF.
template <class Char> Char* decodeWithCrLf(std::string_view bytes, Encoding encoding, Char* p) {
    constexpr char32_t kLargest = sizeof(Char) == 1 ? 0xFF : 0x10FFFF;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Most of a list is plain ASCII between line ends: copied as it stands.
        copyPlainAscii(bytes, i, p);
        if (i == bytes.size()) {
            break;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        char32_t c = byte;
        std::size_t length = 1;
        if (byte == '\r' || byte == '\n') {
            *p++ = '\r';
            *p++ = '\n';
            const bool crLf = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
            i += crLf ? 2 : 1;
            continue;
        }
        if (byte >= 0x80) {
            if (encoding == Encoding::Windows1252) {
                c = byte < 0xA0 ? kWindows1252High[byte - 0x80] : char32_t{byte};
            } else if ((length = decodeUtf8Char(bytes, i, c)) == 0) {
                return nullptr;
            }
            if (c > kLargest) {
                return nullptr;
            }
        }
        *p++ = static_cast<Char>(c);
        i += length;
    }
    return p;
}

// Decodes into text of `Char`s after `prefix`, with a last line end added when missing.
template <class String>
bool decodeInto(String& out, std::string_view bytes, Encoding encoding, std::string_view prefix,
                std::size_t lineEnds) {
    // Each byte gives at most one character, and a lone line end two; two more for a last
    // line end that the file lacks.
    out.resize(prefix.size() + bytes.size() + lineEnds + 2);
    auto* const start = std::copy(prefix.begin(), prefix.end(), out.data());
    auto* end = decodeWithCrLf(bytes, encoding, start);
    if (end == nullptr) {
        return false;
    }
    if (end != start && end[-1] != '\n') {
        *end++ = '\r';
        *end++ = '\n';
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return true;
}

} // namespace

ListFileText listFileText(std::string_view bytes, std::string_view prefix) {
    // Lists saved as "Unicode" (Windows Notepad's UTF-16, in either byte order) start with a
    // byte-order mark. Bytes that only start like one and are not UTF-16 are read as any other
    // bytes below: a Windows-1252 list may begin with "\u00FF\u00FE", and a broken UTF-16 text
    // holds NULs, which refuse it. Without the mark, UTF-16 is refused by its NULs.
    for (const auto& [mark, order] :
         {std::pair{std::string_view("\xFF\xFE"), ByteOrder::LittleEndian},
          std::pair{std::string_view("\xFE\xFF"), ByteOrder::BigEndian}}) {
        if (bytes.substr(0, mark.size()) == mark) {
            if (const std::optional<std::string> utf8 =
                    utf16ToUtf8(bytes.substr(mark.size()), order)) {
                return listFileText(*utf8, prefix);
            }
        }
    }
    if (bytes.find('\0') != std::string_view::npos) {
        return {false, {}, "it holds a NUL byte, so it is not a text file"};
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    const std::size_t lineEnds = occurrencesOf(bytes, '\r') + occurrencesOf(bytes, '\n');

    // UTF-8 first, then Windows-1252; each a byte a character when the text allows it.
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1252}) {
        {
            std::string latin1;
            if (decodeInto(latin1, bytes, encoding, prefix, lineEnds)) {
                return {true, ListText::fromLatin1(std::move(latin1)), {}};
            }
        } // a failed try gives its memory back before the four-byte text takes four times it
        std::u32string wide;
        if (decodeInto(wide, bytes, encoding, prefix, lineEnds)) {
            return {true, ListText::fromCodePoints(std::move(wide)), {}};
        }
    }
    return {false, {}, "it is not text"}; // not reached: every byte is Windows-1252
}

} // namespace velquist
