// The list reader's fast paths (eight plain bytes at a time, one byte a character while the
// text allows it) against the plainest reading of the same bytes, on random texts built from
// the bytes that matter: line ends, ASCII, UTF-8 sequences and Windows-1252 bytes.

#include "core/utf8.h"
#include "playlist/list_file_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace velquist {
namespace {

// Windows-1252 read byte by byte, its 0x80 to 0x9F characters spelled out.
std::u32string plainWindows1252(std::string_view bytes) {
    static const std::u32string kHigh =
        U"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
        U"\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
        U"\u0153\u009D\u017E\u0178";
    std::u32string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char32_t>(b);
    }
    return text;
}

std::u32string plainReading(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    const std::u32string decoded = decodeUtf8(bytes).value_or(plainWindows1252(bytes));
    std::u32string text = U"xxxxx";
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == U'\r' || decoded[i] == U'\n') {
            text += U"\r\n";
            i += decoded[i] == U'\r' && i + 1 < decoded.size() && decoded[i + 1] == U'\n';
        } else {
            text += decoded[i];
        }
    }
    if (text.size() > 5 && text.back() != U'\n') {
        text += U"\r\n";
    }
    return text;
}

TEST(ListFileText, ReadsRandomTextsAsThePlainReadingDoes) {
    const std::string_view pieces[] = {"a",        "song.spc",     ",120", "\r\n", "\n",       "\r",
                                       "\xC3\xA9", "\xE2\x99\xAA", "\xE9", "\x80", "\xCE\xA9", " "};
    std::mt19937 random(20261212);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = round % 7 == 0 ? "\xEF\xBB\xBF" : "";
        for (int n = static_cast<int>(random() % 40); n > 0; --n) {
            bytes += pieces[random() % std::size(pieces)];
        }
        const ListFileText list = listFileText(bytes, "xxxxx");
        ASSERT_TRUE(list.ok);
        ASSERT_TRUE(list.text == plainReading(bytes))
            << "bytes: " << ::testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace velquist
