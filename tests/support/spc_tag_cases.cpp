/*
 * Provides one table of named SPC tag cases, each pairing a file built with SpcImage with the
 * SpcTag a reader should give and the seconds an entry should play. The table is a function-local
 * static, so it is built on the first call, and later calls return a reference to the same vector.
 */
#include "tests/support/spc_tag_cases.h"

#include "tests/support/spc_image.h"

#include <cstdint>

namespace velquist::test {

const std::vector<TagCase>& spcTagCases() {
    // Entry seconds are the length plus the fade: 3000 plus 1500 ms gives 5. In
    // ExtendedLengthAndFadeWin the 0x35 header's length of 2 plays the loop twice, so 2000 + 2 ×
    // 1000 = 4000, and the 0x33 item's 500 replaces the text fade of 10000. Lengths past 999
    // seconds expect 999.
    static const std::vector<TagCase> cases = {
        {"TextLengthAndFade", SpcImage().textTag("003", "01500").bytes(), SpcTag{3000, 1500}, 5},
        {"TextLengthWithoutFade", SpcImage().textTag("060", "").bytes(), SpcTag{60000, 0}, 60},
        {"BinaryLengthAndFade", SpcImage().binaryTag(180, 10000).bytes(), SpcTag{180000, 10000},
         190},
        {"BinaryLengthWithoutFade", SpcImage().binaryTag(90, 0).bytes(), SpcTag{90000, 0}, 90},
        // The extended tag: the introduction, the loop as many times as its count, the end.
        {"ExtendedLengthAndFadeWin",
         SpcImage()
             .textTag("060", "10000")
             .extendedTag(timingItem(0x30, 2000) + timingItem(0x31, 1000) + itemHeader(0x35, 0, 2) +
                          timingItem(0x33, 500))
             .bytes(),
         SpcTag{4000, 500}, 5},
        {"ExtendedLoopWithoutCountPlaysOnce",
         SpcImage().extendedTag(timingItem(0x30, 2000) + timingItem(0x31, 1000)).bytes(),
         SpcTag{3000, 0}, 3},
        {"ExtendedNegativeEnd",
         SpcImage(27).extendedTag(timingItem(0x30, 3000) + timingItem(0x32, -1000)).bytes(),
         SpcTag{2000, std::nullopt}, 2},
        {"ExtendedFadeOnlyKeepsTheTextLength",
         SpcImage().textTag("030", "01000").extendedTag(timingItem(0x33, 2000)).bytes(),
         SpcTag{30000, 2000}, 32},
        {"NoTag", SpcImage(27).bytes(), SpcTag{}, std::nullopt},
        {"LengthOfZero", SpcImage().textTag("000", "01000").bytes(), SpcTag{0, 1000}, std::nullopt},
        {"LengthAndFadeOver999Seconds", SpcImage().textTag("999", "05000").bytes(),
         SpcTag{999000, 5000}, 999},
        {"LongestBinaryLength", SpcImage().binaryTag(0xFFFFFF, 0).bytes(), SpcTag{UINT32_MAX, 0},
         999},
        {"GarbageDigits", SpcImage().textTag("0x0", "10000").bytes(), SpcTag{}, std::nullopt},
        {"ShorterThanItsHeader", SpcImage().textTag("060", "10000").cut(0xFF).bytes(), std::nullopt,
         std::nullopt},
    };
    return cases;
}

} // namespace velquist::test
