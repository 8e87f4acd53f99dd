// UTF-8 in and out: the list file's bytes become the code points the scanner counts, and the
// names and times it takes go back out as UTF-8.

#include "core/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velquist {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    // With nothing here, decodeUtf8 must reject the whole input rather than return the code points
    // it read before the fault.
    std::optional<std::u32string> codePoints; // nothing: not well-formed
};

// Covers the first and last code point of each length, the surrogate edges U+D7FF and U+E000, and
// U+10FFFF. For example, "\xC3\xA9" gives (0x03 << 6) | 0x29 = 0xE9. The rejected cases are
// overlong forms, surrogates, values past U+10FFFF, lead bytes F5 and FF, stray or missing
// continuations, and sequences cut off at the end.
const Utf8Case kCases[] = {
    {"Empty", "", U""},
    {"Ascii", "a.spc,120\r\n", U"a.spc,120\r\n"},
    {"LastOneByte", "\x7F", U"\x7F"},
    {"FirstTwoByte", "\xC2\x80", U"\u0080"},
    {"TwoByteLetter", "\xC3\xA9.spc", U"\u00e9.spc"},
    {"LastTwoByte", "\xDF\xBF", U"\u07FF"},
    {"FirstThreeByte", "\xE0\xA0\x80", U"\u0800"},
    {"EuroSign", "\xE2\x82\xAC", U"\u20AC"},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", U"\uD7FF"},
    {"FirstAfterSurrogates", "\xEE\x80\x80", U"\uE000"},
    {"LastThreeByte", "\xEF\xBF\xBF", U"\uFFFF"},
    {"FirstFourByte", "\xF0\x90\x80\x80", U"\U00010000"},
    {"FourByteNote", "\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"OverlongTwoByteNul", std::string("\xC0\x80", 2), std::nullopt},
    {"OverlongTwoByteSlash", "\xC1\xAF", std::nullopt},
    {"OverlongThreeByte", "\xE0\x9F\xBF", std::nullopt},
    {"OverlongFourByte", "\xF0\x8F\xBF\xBF", std::nullopt},
    {"FirstSurrogate", "\xED\xA0\x80", std::nullopt},
    {"LastSurrogate", "\xED\xBF\xBF", std::nullopt},
    {"PastLastCodePoint", "\xF4\x90\x80\x80", std::nullopt},
    {"LeadByteF5", "\xF5\x80\x80\x80", std::nullopt},
    {"LeadByteFF", "\xFF", std::nullopt},
    {"LoneContinuation", "a\x80", std::nullopt},
    {"ContinuationMissing", "\xC3(", std::nullopt},
    {"TruncatedTwoByte", "a\xC3", std::nullopt},
    {"TruncatedThreeByte", "\xE2\x82", std::nullopt},
    {"TruncatedFourByte", "\xF0\x9F\x8E", std::nullopt},
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf8Decode : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, GivesTheCodePointsOrRejectsTheBytes) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(decodeUtf8(c.bytes), c.codePoints);
    // Well-formed text encodes back to the very same bytes.
    if (c.codePoints) {
        // Each expected byte string is the shortest encoding, so toUtf8 must emit the shortest
        // form to give the same bytes back.
        EXPECT_EQ(toUtf8(*c.codePoints), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Decode, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Utf8Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(Utf8, AppendKeepsWhatIsThere) {
    std::string out = "xxxxx";
    // Appends after the existing text rather than replacing it, so "xxxxx" must still lead the
    // result.
    appendUtf8(out, U"\u00e9\U0001F3B5");
    EXPECT_EQ(out, "xxxxx\xC3\xA9\xF0\x9F\x8E\xB5");
}

} // namespace
} // namespace velquist
