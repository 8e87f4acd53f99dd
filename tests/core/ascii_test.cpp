#include "core/ascii.h"

#include <gtest/gtest.h>

namespace velquist {
namespace {

struct EndingCase {
    const char* text;
    const char* suffix;
    bool ends;
};

class AsciiEndings : public ::testing::TestWithParam<EndingCase> {};

// File types are told by their endings in any letter case, and only ASCII letters are folded:
// the bytes of a UTF-8 name are never taken for others.
TEST_P(AsciiEndings, EndInTheSuffixWhateverTheCase) {
    EXPECT_EQ(endsWithIgnoringAsciiCase(GetParam().text, GetParam().suffix), GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(
    Ascii, AsciiEndings,
    ::testing::Values(EndingCase{"list.spl", ".spl", true}, EndingCase{"LIST.SPL", ".spl", true},
                      EndingCase{"a.Spl", ".SPL", true}, EndingCase{".spl", ".spl", true},
                      EndingCase{"spl", ".spl", false}, EndingCase{"a.spl.bak", ".spl", false},
                      EndingCase{"a.sp{", ".sp[", false},
                      EndingCase{"a.\xC3\x89", ".\xC3\xA9", false}, EndingCase{"", "", true}));

TEST(AsciiLetters, OnlyCapitalsAreMadeSmall) {
    EXPECT_EQ(lowerAscii('A'), 'a');
    EXPECT_EQ(lowerAscii('Z'), 'z');
    EXPECT_EQ(lowerAscii('a'), 'a');
    EXPECT_EQ(lowerAscii('@'), '@');
    EXPECT_EQ(lowerAscii('['), '[');
    EXPECT_EQ(lowerAscii('\xC3'), '\xC3');
}

} // namespace
} // namespace velquist
