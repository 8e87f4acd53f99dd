// Counting a byte in a text: the Open command sizes its buffers by the line ends and commas it
// counts, so a miscount at a block's edge or past a lane's tally of 255 would cut a list.

#include "core/list_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velquist {
namespace {

struct CountCase {
    const char* name;
    std::size_t size;   // the text's length
    std::size_t period; // every period-th byte is the one counted
    char byte;
};

class OccurrencesOfTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(OccurrencesOfTest, CountsEveryOccurrence) {
    const CountCase& c = GetParam();
    std::string text(c.size, 'x');
    for (std::size_t i = 0; i < text.size(); i += c.period) {
        text[i] = c.byte;
    }
    text += std::string(3, c.byte == 'y' ? 'z' : 'y'); // a tail shorter than a block
    const auto expected = static_cast<std::size_t>(std::count(text.begin(), text.end(), c.byte));
    EXPECT_EQ(occurrencesOf(text, c.byte), expected);
}

// 64-byte blocks, and 255 of them before the tallies are added up.
INSTANTIATE_TEST_SUITE_P(
    Cases, OccurrencesOfTest,
    ::testing::Values(CountCase{"empty", 0, 1, ','}, CountCase{"under_a_block", 63, 1, ','},
                      CountCase{"one_block_all", 64, 1, ','},
                      CountCase{"a_block_and_one", 65, 1, '\n'},
                      CountCase{"every_byte_255_blocks", 64 * 255, 1, '\r'},
                      CountCase{"every_byte_past_255_blocks", 64 * 256 + 5, 1, '\r'},
                      CountCase{"a_line_end_every_20", 20 * 32767, 20, '\n'},
                      CountCase{"high_byte", 64 * 300 + 17, 3, '\xFF'},
                      CountCase{"nul", 1000, 7, '\0'}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist
