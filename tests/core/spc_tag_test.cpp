// An SPC file's tags: the play length and the fade length, from the text and binary ID666
// forms, told apart by their fields, and from the extended tag's items, which win where they
// can be read; and the time an entry of the file plays.

#include "core/spc_tag.h"
#include "tests/support/spc_image.h"
#include "tests/support/spc_tag_cases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace velquist {
namespace {

using namespace std::string_view_literals;

using test::fadeItem;
using test::integerData;
using test::item;
using test::itemHeader;
using test::SpcImage;
constexpr std::size_t kImageSize = test::kSpcImageSize;

struct FadeCase {
    const char* name;
    std::string file;
    std::optional<std::uint32_t> fade;
};

void PrintTo(const FadeCase& c, std::ostream* out) {
    *out << c.name;
}

const FadeCase kCases[] = {
    // The text form.
    {"TextTag", SpcImage().textTag("060", "10000").bytes(), 10000},
    {"TextFieldsPaddedWithNuls", SpcImage().textTag("60\0"sv, "2500\0"sv).bytes(), 2500},
    {"TextFieldsPaddedWithSpaces", SpcImage().textTag("60 ", "2500 ").bytes(), 2500},
    {"TextTagWithEmptyDate", SpcImage().textTag("060", "04000", "").bytes(), 4000},
    {"TextTagWithDashedDate", SpcImage().textTag("060", "04000", "2026-12-13").bytes(), 4000},
    {"TextFadeOfZeros", SpcImage().textTag("060", "00000").bytes(), 0},
    {"EmptyTextFade", SpcImage().textTag("060", "").bytes(), 0},
    {"TagFlagWithAllFieldsEmpty", SpcImage().bytes(), 0},
    // Digits that are not a text field, and whose binary reading is too long to believe.
    {"GarbageInTextFade", SpcImage().textTag("060", "12a45").bytes(), std::nullopt},
    {"GarbageInTextPlayLength", SpcImage().textTag("0x0", "10000").bytes(), std::nullopt},
    {"LeadingSpaceInTextFade", SpcImage().textTag("060", " 1000").bytes(), std::nullopt},
    {"DigitsAfterTextPadding",
     SpcImage()
         .textTag("060", "10\0"
                         "00"sv)
         .bytes(),
     std::nullopt},

    // The binary form.
    {"BinaryTag", SpcImage().binaryTag(180, 10000).bytes(), 10000},
    {"BinaryTagWithZeroDate", SpcImage().binaryTag(180, 7000, 0, 0, 0).bytes(), 7000},
    // A play length of 48 s is the byte '0', which reads as a text field; the fade is not one.
    {"BinaryPlayLengthThatLooksLikeText", SpcImage().binaryTag(48, 7000, 0, 0, 0).bytes(), 7000},
    // Fade 0 followed by the binary tag's artist (at 0xB0): no text fade ends in a letter.
    {"BinaryZeroFadeBeforeItsArtist",
     SpcImage().binaryTag(48, 0, 0, 0, 0).put(0xB0, "Composer").bytes(), 0},
    // Fields that read as text ("00", "12"), but the date is binary: the binary fade, 0x3231.
    {"BinaryDateTellsDigitLikeFields", SpcImage().binaryTag(0x3030, 0x3231).bytes(), 0x3231},
    {"LongestBinaryFade", SpcImage().binaryTag(180, 999'999).bytes(), 999'999},
    {"BinaryFadeTooLong", SpcImage().binaryTag(180, 1'000'000).bytes(), std::nullopt},

    // The extended tag.
    {"ExtendedFadeWinsOverText",
     SpcImage().textTag("060", "10000").extendedTag(fadeItem(3000 * 64)).bytes(), 3000},
    {"ExtendedFadeWinsOverUnreadableTag",
     SpcImage().textTag("060", "12a45").extendedTag(fadeItem(3000 * 64)).bytes(), 3000},
    {"ExtendedFadeOfZero", SpcImage().textTag("060", "10000").extendedTag(fadeItem(0)).bytes(), 0},
    {"ExtendedFadeRoundsHalfUp", SpcImage().extendedTag(fadeItem(1500 * 64 + 32)).bytes(), 1501},
    {"ExtendedFadeRoundsDown", SpcImage().extendedTag(fadeItem(1500 * 64 + 31)).bytes(), 1500},
    {"LargestExtendedFade", SpcImage().extendedTag(fadeItem(0xFFFFFFFF)).bytes(), 67'108'864},
    {"ExtendedFadeAfterOtherItems",
     SpcImage()
         .textTag("060", "10000")
         .extendedTag(item(0x01, 1, "Song\0"sv) + itemHeader(0x14, 0, 2026) +
                      item(0x30, 4, integerData(1)) + fadeItem(2000 * 64))
         .bytes(),
     2000},
    {"ExtendedFadeInFileWithoutId666Tag", SpcImage(27).extendedTag(fadeItem(500 * 64)).bytes(),
     500},
    {"ExtendedFadeOfAnotherTypeIsPassedOver",
     SpcImage().textTag("060", "10000").extendedTag(item(0x33, 1, "3000")).bytes(), 10000},
    {"ExtendedFadeOfAnotherLengthIsPassedOver",
     SpcImage().textTag("060", "10000").extendedTag(item(0x33, 4, "12345678")).bytes(), 10000},
    {"ExtendedTagWithoutFadeItem",
     SpcImage().textTag("060", "10000").extendedTag(item(0x01, 1, "Song\0"sv)).bytes(), 10000},
    {"ExtendedSignatureMisspelt",
     SpcImage().textTag("060", "10000").extendedTag(fadeItem(64)).put(kImageSize, "XID6").bytes(),
     10000},
    // An item whose length runs past the file's end ends the walk before it.
    {"ExtendedItemLengthPastTheEnd",
     SpcImage()
         .textTag("060", "10000")
         .extendedTag(itemHeader(0x01, 1, 0x4000) + "Song" + fadeItem(3000 * 64), 0x4004)
         .bytes(),
     10000},
    {"ExtendedFadeCutShort",
     SpcImage()
         .textTag("060", "10000")
         .extendedTag(fadeItem(3000 * 64))
         .cut(kImageSize + 14)
         .bytes(),
     10000},
    // A chunk size past the file's end: the items that are in the file still count.
    {"ExtendedChunkSizePastTheEnd",
     SpcImage().textTag("060", "10000").extendedTag(fadeItem(3000 * 64), 0xFFFFFFFF).bytes(), 3000},
    // An item past the chunk's end is not the tag's.
    {"ExtendedFadePastTheChunk",
     SpcImage()
         .textTag("060", "10000")
         .extendedTag(item(0x01, 1, "Song") + fadeItem(3000 * 64), 8)
         .bytes(),
     10000},
    {"ExtendedTagHeaderCutShort",
     SpcImage().textTag("060", "10000").extendedTag("").cut(kImageSize + 6).bytes(), 10000},

    // The header.
    {"NoTagFlag", SpcImage(27).textTag("060", "10000").bytes(), std::nullopt},
    {"UnknownTagFlag", SpcImage(0).textTag("060", "10000").extendedTag(fadeItem(64)).bytes(),
     std::nullopt},
    {"WrongSignature",
     SpcImage()
         .textTag("060", "10000")
         .extendedTag(fadeItem(64))
         .put(0, "SNES-SPC700 Sound File Dat4")
         .bytes(),
     std::nullopt},
    {"HeaderOnly", SpcImage().textTag("060", "10000").cut(0x100).bytes(), 10000},
    {"ShorterThanTheHeader", SpcImage().textTag("060", "10000").cut(0xFF).bytes(), std::nullopt},
    {"ShorterThanTheSignature", SpcImage().cut(20).bytes(), std::nullopt},
    {"Empty", std::string(), std::nullopt},
};

class SpcFadeTag : public testing::TestWithParam<FadeCase> {};

TEST_P(SpcFadeTag, ReadsTheFadeLength) {
    const FadeCase& c = GetParam();
    EXPECT_EQ(spcFadeLength(c.file), c.fade);
}

INSTANTIATE_TEST_SUITE_P(SpcFadeTag, SpcFadeTag, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FadeCase>& info) {
                             return std::string(info.param.name);
                         });

// Every cut of a file through its extended tag is read within its bytes: the extended fade
// once its item is whole, the text fade before.
TEST(SpcFadeTagCut, EveryCutThroughTheExtendedTagReadsWhatIsWhole) {
    const std::string whole = SpcImage()
                                  .textTag("060", "10000")
                                  .extendedTag(item(0x01, 1, "Song\0"sv) + fadeItem(3000 * 64))
                                  .bytes();
    const std::size_t fadeItemEnd = whole.size();
    for (std::size_t size = kImageSize; size <= whole.size(); ++size) {
        // A copy of exactly `size` bytes, so that a read past it is one past the allocation.
        const std::string cut = whole.substr(0, size);
        const std::uint32_t expected = size >= fadeItemEnd ? 3000 : 10000;
        EXPECT_EQ(spcFadeLength(cut), expected) << "cut at " << size;
    }
}

using test::TagCase;

class SpcTagTable : public testing::TestWithParam<TagCase> {};

TEST_P(SpcTagTable, ReadsLengthAndFadeAndTheEntrysTime) {
    const TagCase& c = GetParam();
    const std::optional<SpcTag> tag = readSpcTag(c.file);
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(spcEntrySeconds(tag.value_or(SpcTag{})), c.entrySeconds);
}

INSTANTIATE_TEST_SUITE_P(SpcTag, SpcTagTable, testing::ValuesIn(test::spcTagCases()),
                         [](const testing::TestParamInfo<TagCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velquist
