// File names in natural order: numbers by their value, letter case aside, and the bytes to
// settle what still ties.

#include "core/natural_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquist {
namespace {

using Names = std::vector<std::string>;

// Each case carries the suffix of its generated test name, the names in the order given, and the
// order that sortNaturally must leave them in.
struct OrderCase {
    const char* name;
    Names given;
    Names sorted;
};

class NaturalOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrder, SortsAsPeopleDo) {
    Names names = GetParam().given;
    // Sorts in place and compares the whole vector, so both the order and the contents must match.
    sortNaturally(names);
    EXPECT_EQ(names, GetParam().sorted);
}

// Ties fall to bytes: "Track 2.spc" precedes "track 2.spc" because 'T' is 0x54 and 't' is 0x74,
// and "\xC3\xA9" sorts after "z" because its first byte 0xC3 is above 0x7A.
const OrderCase kCases[] = {
    {"NumbersByValue", {"track 10", "track 9", "track 1"}, {"track 1", "track 9", "track 10"}},
    {"CaseAside", {"b.spc", "A.spc", "a2.spc"}, {"A.spc", "a2.spc", "b.spc"}},
    {"TiesSettledByBytes", {"track 2.spc", "Track 2.spc"}, {"Track 2.spc", "track 2.spc"}},
    {"LeadingZerosTieThenBytes", {"02", "2", "1", "010"}, {"1", "02", "2", "010"}},
    {"NumbersLongerThanAnyInteger",
     {"x100000000000000000000001", "x99999999999999999999999"},
     {"x99999999999999999999999", "x100000000000000000000001"}},
    {"PrefixFirst", {"track 1b", "track 1", "track"}, {"track", "track 1", "track 1b"}},
    {"ZeroAlone", {"a0", "a00", "a"}, {"a", "a0", "a00"}},
    {"NonAsciiByBytes", {"\xC3\xA9", "z", "e"}, {"e", "z", "\xC3\xA9"}},
};

// Test names come from the case names, so each name must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, NaturalOrder, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist
