// The scanner's edge cases, each checked against the values worked out by hand and against
// the reference model.

#include "tests/playlist/scanner_pair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velquist {
namespace {

struct EdgeCase {
    const char* name;
    // List files opened one after another, each scanned with "xxxxx" in front.
    std::vector<std::u32string> lists;
    // Everything appended by all calls together (UTF-8).
    std::vector<std::string> names;
    std::vector<std::string> times;
    // The fields after the last call, and how many passes it ran.
    std::int64_t txtTotal;
    std::int64_t txtCount;
    std::int64_t txtTimeCount;
    std::size_t passes;
    // The comma the last call failed at; 0 when it did not fail.
    std::size_t failingComma = 0;
};

const std::u32string kTwoLines = U"song1.spc,120\r\nsong2.spc,245\r\n";
const std::u32string kTwoLinesUnended = U"song1.spc,120\r\nsong2.spc,245";

const EdgeCase kCases[] = {
    {"TwoLines", {kTwoLines}, {"song1.spc", "song2.spc"}, {"120", "245"}, 36, 5, 5, 35},
    // The last time is never captured: the text ends four characters after the comma.
    {"WithoutFinalLineEnd", {kTwoLinesUnended}, {"song1.spc", "song2.spc"}, {"120"}, 34, 3, 1, 33},
    {"EmptyName", {U",120\r\n"}, {""}, {"120"}, 12, 5, 5, 11},
    {"NameWithFolder", {U"sub\\a.spc,300\r\n"}, {"sub\\a.spc"}, {"300"}, 21, 5, 5, 20},
    // The CR moves into the time and the next name loses its first character.
    {"TwoDigitTime",
     {U"a.spc,90\r\nb.spc,120\r\n"},
     {"a.spc", ".spc"},
     {"90\r", "120"},
     27,
     5,
     5,
     26},
    {"LineFeedOnly", {U"a.spc,120\nb.spc,130\n"}, {"a.spc", ".spc"}, {"120"}, 26, 4, 0, 25},
    {"TrailingTextMovesIntoNextName",
     {U"a.spc,120 old\r\nb.spc,130\r\n"},
     {"a.spc", "ld\r\nb.spc"},
     {"120", "130"},
     32,
     5,
     5,
     31},
    {"CommaInTime", {U"a.spc,1,0\r\n"}, {"a.spc"}, {}, 14, 2, 2, 13, 13},
    {"NoComma", {U"abc"}, {}, {}, 9, 9, 5, 8},
    {"EmptyFile", {U""}, {}, {}, 6, 6, 5, 5},
    // The second list is examined from character 36 on, with the counters left by the first.
    {"SecondListContinues",
     {kTwoLines, U"alpha.spc,111\r\nbeta.spc,222\r\ngamma.spc,333\r\ndelta.spc,444\r\n"},
     {"song1.spc", "song2.spc", "amma.spc", "delta.spc"},
     {"120", "245", "333", "444"},
     65,
     5,
     5,
     29},
    // The comma stands five after the previous one: that comma's time is captured in the
    // failing pass and stays.
    {"DistanceFiveFails", {U"a.spc,120\r,b.spc,130\r\n"}, {"a.spc"}, {"120"}, 17, 5, 5, 16, 16},
    {"DistanceSixGivesEmptyName",
     {U"a.spc,120\r\n,130\r\n"},
     {"a.spc", ""},
     {"120", "130"},
     23,
     5,
     5,
     22},
    // txtTotal (36) is past the new text's length (11): one pass over the whole text, which
    // ends on a comma whose tail is read from the new text.
    {"CallPastEndRunsOnePass",
     {kTwoLines, U"b.spc,"},
     {"song1.spc", "song2.spc", ""},
     {"120", "245"},
     37,
     0,
     4,
     1},
    // The countdown left by an unended list moves once in the short list, then captures the
    // three characters at positions 31 to 33 of the third.
    {"CountdownRunsIntoLaterLists",
     {kTwoLinesUnended, U"abc", U"0123456789012345678901234567890123456789"},
     {"song1.spc", "song2.spc"},
     {"120", "567"},
     46,
     15,
     5,
     11},
    // After a failure the next list goes on from the failing position; the countdown left
    // running captures the time of that list's first line.
    {"ContinuesAfterFailure",
     {U"a.spc,1,0\r\n", U"x.spc,111\r\ny.spc,222\r\nzzz.spc,333\r\n"},
     {"a.spc", "y.spc", "zzz.spc"},
     {"111", "222", "333"},
     41,
     5,
     5,
     27},
    // Positions count code points, not UTF-8 bytes.
    {"TwoByteLetterInName", {U"\u00e9.spc,120\r\n"}, {"\u00e9.spc"}, {"120"}, 17, 5, 5, 16},
    {"FourByteCharacters",
     {U"\U0001F3B5.spc,120\r\nb.spc,1\U0001F3B5"
      U"0\r\n"},
     {"\U0001F3B5.spc", "b.spc"},
     {"120", "1\U0001F3B5"
             "0"},
     28,
     5,
     5,
     27},
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class ScannerEdgeCase : public testing::TestWithParam<EdgeCase> {};

TEST_P(ScannerEdgeCase, GivesTheExpectedEntriesAndFieldsLikeTheReference) {
    const EdgeCase& c = GetParam();
    ScannerPair pair;
    std::int64_t totalBefore = 0;
    for (std::size_t i = 0; i < c.lists.size(); ++i) {
        SCOPED_TRACE("list " + std::to_string(i + 1) + ": " + visibleText(c.lists[i]));
        totalBefore = pair.state().txtTotal;
        EXPECT_EQ(pair.scanBoth(U"xxxxx" + c.lists[i]), "");
    }
    const WorkingState& state = pair.state();
    EXPECT_EQ(state.cmbSpc.items(), c.names);
    EXPECT_EQ(state.cmbTime.items(), c.times);
    EXPECT_EQ(state.txtTotal, c.txtTotal);
    EXPECT_EQ(state.txtCount, c.txtCount);
    EXPECT_EQ(state.txtTimeCount, c.txtTimeCount);
    // Every pass takes one more character, so txtTotal counts the passes.
    EXPECT_EQ(state.txtTotal - totalBefore, static_cast<std::int64_t>(c.passes));
    EXPECT_EQ(pair.lastReferenceOutcome().passes, c.passes);
    EXPECT_EQ(pair.lastResult().failed, c.failingComma != 0);
    EXPECT_EQ(pair.lastResult().failingComma, c.failingComma);
    EXPECT_FALSE(pair.lastResult().listFull);
}

INSTANTIATE_TEST_SUITE_P(Scanner, ScannerEdgeCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velquist
