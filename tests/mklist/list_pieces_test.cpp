// The Qt-free pieces of velquist-mklist: the time of a file, its line, which names can stand
// in a list, and the list made of a folder's files.

#include "core/ascii.h"
#include "core/spc_tag.h"
#include "mklist/list_maker.h"
#include "playlist/list_line.h"
#include "playlist/list_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velquist::mklist {
namespace {

// One row of the playTime table: the tag's length in milliseconds (or none), the seconds added,
// the time used when no length is usable, and the expected seconds and cap flag. Zero and negative
// lengths count as no length, as the first three rows show.
struct TimeCase {
    const char* name;
    std::optional<long long> lengthMs;
    int add;
    int fallback;
    int seconds;
    bool capped;
};

class PlayTimeOf : public ::testing::TestWithParam<TimeCase> {};

// A length is rounded up to whole seconds before the add is applied, and the sum is capped at 999.
// For example, 94999 ms becomes 95 s, 95000 ms plus 5 becomes 100, and 998000 ms plus 2 becomes
// 1000, which is written as 999 with capped set.
TEST_P(PlayTimeOf, RoundsUpAddsAndCaps) {
    const TimeCase& c = GetParam();
    const PlayTime time = playTime(c.lengthMs, c.add, c.fallback);
    EXPECT_EQ(time.seconds, c.seconds);
    EXPECT_EQ(time.capped, c.capped);
}

// The test name comes from each row's name field, so every name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PlayTimeOf,
    ::testing::Values(TimeCase{"NoLengthTakesTheDefault", std::nullopt, 0, 150, 150, false},
                      TimeCase{"ZeroTakesTheDefault", 0, 0, 150, 150, false},
                      TimeCase{"NegativeTakesTheDefault", -1, 0, 150, 150, false},
                      TimeCase{"OneMillisecondIsOneSecond", 1, 0, 150, 1, false},
                      TimeCase{"OneSecond", 1000, 0, 150, 1, false},
                      TimeCase{"AFractionRoundsUp", 1001, 0, 150, 2, false},
                      TimeCase{"JustUnderASecondRoundsUp", 94999, 0, 150, 95, false},
                      TimeCase{"Longest", 999000, 0, 150, 999, false},
                      TimeCase{"AFractionPastTheLongestIsCapped", 999001, 0, 150, 999, true},
                      TimeCase{"ThousandIsCapped", 1000000, 0, 150, 999, true},
                      TimeCase{"AddIsAdded", 95000, 5, 150, 100, false},
                      TimeCase{"AddToTheDefault", std::nullopt, 5, 60, 65, false},
                      TimeCase{"AddPastTheLongestIsCapped", 998000, 2, 150, 999, true},
                      TimeCase{"LargestInputsDoNotOverflow", 2147483647, 999, 150, 999, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Times are zero-padded to three digits. The inputs cover the whole 0 to 999 range that a capped
// playTime can yield.
TEST(ThreeDigitTime, IsAlwaysThreeDigits) {
    EXPECT_EQ(threeDigitTime(0), "000");
    EXPECT_EQ(threeDigitTime(5), "005");
    EXPECT_EQ(threeDigitTime(95), "095");
    EXPECT_EQ(threeDigitTime(100), "100");
    EXPECT_EQ(threeDigitTime(999), "999");
}

// The name's UTF-8 bytes are passed through untouched, followed by a comma, the three-digit time
// and a CR LF line ending.
TEST(ListLine, IsNameCommaTimeAndCrLf) {
    EXPECT_EQ(listLine("Ωmega 1.spc", 95), "Ωmega 1.spc,095\r\n");
}

struct NameCase {
    const char* name;
    std::string fileName;
    bool standsInAList;
};

class ListName : public ::testing::TestWithParam<NameCase> {};

// whyNotListName returns a reason only when the name is refused. The test checks only whether a
// reason is present, not its text.
TEST_P(ListName, StandsInAListOrIsRefused) {
    const NameCase& c = GetParam();
    EXPECT_EQ(!whyNotListName(c.fileName).has_value(), c.standsInAList);
}

// The refused rows are a comma, CR, LF, bytes that are not UTF-8 (a lone Latin-1 byte, a cut-off
// sequence, an encoded surrogate), a leading byte-order mark and a backslash. A mark placed after
// the first character is accepted. The leading-mark literal is split because "a" is a hex digit
// and would otherwise join the \xBF escape.
INSTANTIATE_TEST_SUITE_P(
    Names, ListName,
    ::testing::Values(
        NameCase{"Plain", "track 01.spc", true}, NameCase{"NonAscii", "café Ωmega 日本.spc", true},
        NameCase{"SpacesQuotesAndParentheses", " a 'b' (c) \"d\".spc", true},
        NameCase{"Comma", "a,b.spc", false}, NameCase{"CarriageReturn", "a\rb.spc", false},
        NameCase{"LineFeed", "a\nb.spc", false}, NameCase{"NotUtf8", "caf\xE9.spc", false},
        NameCase{"TruncatedUtf8", "a\xE6\x97.spc", false},
        NameCase{"Surrogate", "a\xED\xA0\x80.spc", false},
        NameCase{"ByteOrderMarkFirst",
                 "\xEF\xBB\xBF"
                 "a.spc",
                 false},
        NameCase{"ByteOrderMarkInside", "a\xEF\xBB\xBF.spc", true},
        NameCase{"Backslash", "sub\\a.spc", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid UTF-8 is kept as it is. Control bytes become C escapes or \xHH with upper-case hex, and a
// backslash is doubled, so the printed name cannot be mistaken for a different one.
TEST(PrintableName, ShowsEveryByteVisibly) {
    EXPECT_EQ(printableName("café.spc"), "café.spc");
    EXPECT_EQ(printableName("a\r\n\tb\\c\x01\x7F.spc"), "a\\r\\n\\tb\\\\c\\x01\\x7F.spc");
    EXPECT_EQ(printableName("caf\xE9.spc"), "caf\\xE9.spc");
}

// The name must end in a dot followed by spc in any letter case. A bare ".sPc" counts, while "spc"
// with no dot or a later extension such as ".bak" does not.
TEST(SpcExtension, AnyLetterCaseAndNothingElse) {
    EXPECT_TRUE(hasSpcExtension("a.spc"));
    EXPECT_TRUE(hasSpcExtension("a.SPC"));
    EXPECT_TRUE(hasSpcExtension(".sPc"));
    EXPECT_FALSE(hasSpcExtension("a.spc.bak"));
    EXPECT_FALSE(hasSpcExtension("aspc"));
    EXPECT_FALSE(hasSpcExtension("spc"));
}

// A folder whose files have the lengths given, and which records the files opened.
struct FakeFolder {
    // The names the callback was asked for, in call order. This lets a test check which files
    // makeList opened and which it never reached.
    std::vector<std::string> opened;
    // The callback captures this, so the FakeFolder must outlive it. broken.spc fails with a
    // reason, untagged.spc succeeds with no length, long.spc gives 1200500 ms, and any other name
    // gives 95000 ms. The fourth field is always empty here.
    std::function<SpcLength(const std::string&)> lengths() {
        return [this](const std::string& name) {
            opened.push_back(name);
            if (name == "broken.spc") {
                return SpcLength{false, "not an SPC file", std::nullopt, std::nullopt};
            }
            if (name == "untagged.spc") {
                return SpcLength{true, {}, std::nullopt, std::nullopt};
            }
            if (name == "long.spc") {
                return SpcLength{true, {}, 1200500, std::nullopt};
            }
            return SpcLength{true, {}, 95000, std::nullopt};
        };
    }
};

// The options here are an add of 5 and a default of 60. a.spc gives 95 s plus 5, so 100.
// untagged.spc gives 60 plus 5, so 65. long.spc gives 1200500 ms, which rounds up to 1201, plus 5
// is 1206, so it is written as 999 and reported. The comma name and the broken file are left out,
// so three entries remain.
TEST(MakeList, WritesEveryFileAndReportsEachOneLeftOutOrCapped) {
    FakeFolder folder;
    const MadeList list = makeList({"a.spc", "a,b.spc", "broken.spc", "untagged.spc", "long.spc"},
                                   folder.lengths(), {5, 60});
    EXPECT_EQ(list.text, "a.spc,100\r\nuntagged.spc,065\r\nlong.spc,999\r\n");
    EXPECT_EQ(list.entries, 3U);
    EXPECT_EQ(list.reports,
              (std::vector<std::string>{
                  "left out \"a,b.spc\": its name holds a comma, which ends a name in a list",
                  "left out \"broken.spc\": not an SPC file",
                  "\"long.spc\": 1206 seconds is longer than a list can hold; written as 999"}));
    // A name that cannot stand in a list is not even opened.
    EXPECT_EQ(folder.opened,
              (std::vector<std::string>{"a.spc", "broken.spc", "untagged.spc", "long.spc"}));
}

TEST(MakeList, StopsAtTheListsCapacityAndReportsTheRest) {
    std::vector<std::string> names;
    // This builds two more names than a list can hold, named 0.spc upward.
    for (std::size_t i = 0; i < kMostEntries + 2; ++i) {
        names.push_back(std::to_string(i) + ".spc");
    }
    // A file left out does not take a place.
    names.insert(names.begin(), "broken.spc");
    FakeFolder folder;
    // The empty options leave the add at zero. The default is never needed, because every file has
    // a length.
    const MadeList list = makeList(names, folder.lengths(), {});
    EXPECT_EQ(list.entries, kMostEntries);
    // Only the broken file and the files that fit are opened. The two names past capacity are
    // reported without being opened.
    EXPECT_EQ(folder.opened.size(), kMostEntries + 1);
    ASSERT_EQ(list.reports.size(), 3U);
    // The first report is the broken file, and the two overflowing names follow in order.
    EXPECT_EQ(list.reports[1], "left out \"32767.spc\": a list holds at most 32,767 entries");
    EXPECT_EQ(list.reports[2], "left out \"32768.spc\": a list holds at most 32,767 entries");
    // The 32,767 entries are 0.spc through 32766.spc, each 95000 ms long, so the last line is
    // "32766.spc,095" plus CR LF, which is 15 bytes.
    EXPECT_EQ(list.text.substr(list.text.size() - 15), "32766.spc,095\r\n");
}

} // namespace
} // namespace velquist::mklist
