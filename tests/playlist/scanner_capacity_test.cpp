// Lists that reach their capacity of 32,767 items: further appends are dropped and reported,
// and the scan itself goes on exactly as the reference model's.

#include "tests/playlist/scanner_pair.h"

#include "core/number_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquist {
namespace {

constexpr std::size_t kCapacity = EntryList::kCapacity;

// The reference copies the text it has taken on every pass, so a list that reaches the
// capacity on its own is far too slow for it: the lists start nearly full instead.
struct CapacityCase {
    const char* name;
    std::size_t namesBefore;
    std::size_t timesBefore;
    std::vector<std::u32string> lists;
    bool lastCallDropped;
};

const std::u32string kThreeLines = U"a.spc,101\r\nb.spc,102\r\nc.spc,103\r\n";

const CapacityCase kCases[] = {
    {"BothListsOverflowMidList", kCapacity - 1, kCapacity - 1, {kThreeLines}, true},
    {"ExactlyFullDropsNothing", kCapacity - 3, kCapacity - 3, {kThreeLines}, false},
    // The second list goes on from where the first ended, at its fourth line.
    {"FullListDropsInTheNextCall",
     kCapacity - 3,
     kCapacity - 3,
     {kThreeLines, kThreeLines + kThreeLines},
     true},
    {"OnlyTimeListFull", kCapacity - 10, kCapacity, {kThreeLines}, true},
    {"OnlyNameListFull", kCapacity, 0, {kThreeLines}, true},
    // The last line's time is not captured, so the time list stays one short of full.
    {"NameDroppedTimeNot",
     kCapacity - 2,
     kCapacity - 3,
     {U"a.spc,101\r\nb.spc,102\r\nc.spc,1"},
     true},
    {"FailureAfterOverflow", kCapacity - 1, kCapacity - 1, {U"a.spc,101\r\nb.spc,1,0\r\n"}, true},
};

void PrintTo(const CapacityCase& c, std::ostream* out) {
    *out << c.name;
}

class ScannerAtCapacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(ScannerAtCapacity, DropsAppendsPastCapacityAndScansOnLikeTheReference) {
    const CapacityCase& c = GetParam();
    ScannerPair pair;
    pair.prefill(c.namesBefore, c.timesBefore);
    for (const std::u32string& list : c.lists) {
        EXPECT_EQ(pair.scanBoth(U"xxxxx" + list), "") << visibleText(list);
    }
    EXPECT_EQ(pair.lastResult().listFull, c.lastCallDropped);
    EXPECT_LE(pair.state().cmbSpc.count(), kCapacity);
    EXPECT_LE(pair.state().cmbTime.count(), kCapacity);
}

INSTANTIATE_TEST_SUITE_P(Scanner, ScannerAtCapacity, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CapacityCase>& info) {
                             return std::string(info.param.name);
                         });

// One list long enough to fill both lists on its own, from a freshly loaded window.
TEST(ScannerAtCapacity, AWholeListPastCapacityKeepsItsFirst32767Entries) {
    constexpr std::size_t kLines = kCapacity + 3;
    std::u32string txtSpc = U"xxxxx";
    std::vector<std::string> names;
    std::vector<std::string> times;
    for (std::size_t i = 0; i < kLines; ++i) {
        names.push_back("t" + numberText(static_cast<std::int64_t>(i)) + ".spc");
        times.push_back(numberText(static_cast<std::int64_t>(100 + i % 900)));
        for (const char c : names.back() + "," + times.back() + "\r\n") {
            txtSpc += static_cast<char32_t>(c);
        }
    }
    names.resize(kCapacity);
    times.resize(kCapacity);

    WorkingState state;
    Form_Load(state);
    state.txtSpc = txtSpc;
    const ScanResult result = Command1_Click(state);

    EXPECT_TRUE(result.listFull);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(state.cmbSpc.items(), names);
    EXPECT_EQ(state.cmbTime.items(), times);
    EXPECT_EQ(state.loadLength, txtSpc.size());
    EXPECT_EQ(state.txtTotal, static_cast<std::int64_t>(txtSpc.size()) + 1);
    EXPECT_EQ(state.txtCount, 5);
    EXPECT_EQ(state.txtTimeCount, 5);
}

} // namespace
} // namespace velquist
