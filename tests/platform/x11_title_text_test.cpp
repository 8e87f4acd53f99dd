/*
 * Checks two helpers for X11 window titles: equalIgnoringAsciiCase, which folds only the ASCII
 * letters and compares every other byte exactly, and latin1ToUtf8. Each table row is a
 * parameterized case whose name becomes the test name through the instantiation's lambda and
 * PrintTo, so a failure names the row instead of printing raw bytes.
 */
#include "platform/linux/x11/x11_title_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velquist::linux_backend {
namespace {

struct CompareCase {
    const char* name;
    std::string a;
    std::string b;
    bool equal;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const CompareCase& row, std::ostream* out) {
    *out << row.name;
}

class TitleComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(TitleComparison, FoldsAsciiLettersOnly) {
    const auto& row = GetParam();
    EXPECT_EQ(equalIgnoringAsciiCase(row.a, row.b), row.equal);
    // Swapping the arguments requires the result to be symmetric, so a helper that folded only one
    // side would fail the OtherLetterCase row.
    EXPECT_EQ(equalIgnoringAsciiCase(row.b, row.a), row.equal);
}

// The names produced here must be distinct and made only of letters, digits and underscores, which
// is why each row's name is a plain identifier.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleComparison,
    ::testing::Values(
        CompareCase{"SameText", "a.spc - WinSPC", "a.spc - WinSPC", true},
        CompareCase{"OtherLetterCase", "Song.SPC - WinSPC", "song.spc - WINSPC", true},
        CompareCase{"EmptyTexts", "", "", true},
        CompareCase{"PrefixIsNotEqual", "a.spc", "a.spc - WinSPC", false},
        CompareCase{"OtherPunctuation", "a.spc - WinSPC", "a.spc _ WinSPC", false},
        // '@' and '`' sit next to 'A' and 'a'; '[' and '{' next to 'Z' and 'z'.
        CompareCase{"NeighboursOfLettersDoNotFold", "@[", "`{", false},
        CompareCase{"NonAsciiLettersDoNotFold", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false},
        CompareCase{"NonAsciiBytesCompareExactly",
                    "Gr\xC3\xBC\xC3\x9F"
                    "e",
                    "GR\xC3\xBC\xC3\x9F"
                    "E",
                    true},
        // Bytes that tolower() would fold under a Latin-1 locale.
        CompareCase{"HighBytesDoNotFold", "\xC0", "\xE0", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Latin1Case {
    const char* name;
    std::string latin1;
    std::string utf8;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const Latin1Case& row, std::ostream* out) {
    *out << row.name;
}

class Latin1Conversion : public ::testing::TestWithParam<Latin1Case> {};

TEST_P(Latin1Conversion, GivesUtf8) {
    EXPECT_EQ(latin1ToUtf8(GetParam().latin1), GetParam().utf8);
}

// Each byte from 0x80 up is one code point and becomes two UTF-8 bytes, 0xC0|(b>>6) then
// 0x80|(b&0x3F): 0xE9 gives C3 A9, 0x80 gives C2 80. 0x7F stays one byte. The NUL row builds its
// strings with an explicit length of 3, since a bare literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Titles, Latin1Conversion,
    ::testing::Values(Latin1Case{"Ascii", "a.spc - WinSPC", "a.spc - WinSPC"},
                      Latin1Case{"Empty", "", ""},
                      Latin1Case{"AccentedLetters", "Caf\xE9 \xC0", "Caf\xC3\xA9 \xC3\x80"},
                      Latin1Case{"EdgesOfTheUpperHalf", std::string("\x7F\x80\xBF\xC0\xFF"),
                                 "\x7F\xC2\x80\xC2\xBF\xC3\x80\xC3\xBF"},
                      Latin1Case{"NulIsKept", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist::linux_backend
