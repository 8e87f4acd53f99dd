// The number fields' text rules: a field is stepped as a number and read back as plain
// decimal text, which is what the clock compares a time with.

#include "core/number_text.h"
#include "core/working_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velquist {
namespace {

struct StepCase {
    const char* name;
    std::int64_t start;
    int step; // +1 increments, -1 decrements, 0 reads the text as it is
    const char* text;
};

const StepCase kSteps[] = {
    {"Zero", 0, 0, "0"},
    {"NineIncrementsToTen", 9, +1, "10"},
    {"NinetyNineIncrementsToHundred", 99, +1, "100"},
    {"OneDecrementsToZero", 1, -1, "0"},
    {"OneHundredNineteenIncrementsTo120", 119, +1, "120"},
    {"NineHundredNinetyNineIncrementsPastThreeDigits", 999, +1, "1000"},
    {"PastSixteenBits", 32767, +1, "32768"},
    {"PastThirtyTwoBits", 2147483647, +1, "2147483648"},
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class NumberTextStep : public testing::TestWithParam<StepCase> {};

TEST_P(NumberTextStep, ReadsAsPlainDecimalWithoutLeadingZeros) {
    const StepCase& c = GetParam();
    WorkingState state;
    state.txtSpcTimer = c.start;
    state.txtSpcTimer += c.step;
    EXPECT_EQ(numberText(state.txtSpcTimer), c.text);
}

INSTANTIATE_TEST_SUITE_P(NumberText, NumberTextStep, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velquist
