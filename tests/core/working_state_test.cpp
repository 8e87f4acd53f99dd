// The working state as the window's load handler leaves it.

#include "core/number_text.h"
#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <gtest/gtest.h>

namespace velquist {
namespace {

TEST(WorkingState, AfterFormLoadHoldsTheInitialValues) {
    RecordingPlatform platform;
    MainForm form(platform);
    form.Form_Load();
    const WorkingState& state = form.state();

    // The number fields as their texts read, which is what every comparison sees.
    EXPECT_EQ(numberText(state.txtTotal), "1");
    EXPECT_EQ(numberText(state.txtCount), "1");
    EXPECT_EQ(numberText(state.txtTimeCount), "5");
    EXPECT_EQ(numberText(state.txtSpcCount), "0");
    EXPECT_EQ(numberText(state.txtSpcTimer), "0");
    EXPECT_TRUE(state.txtSpc.empty());
    EXPECT_TRUE(state.txtLoad().empty());
    EXPECT_EQ(state.cmbTime.count(), 0u);
    EXPECT_EQ(state.cmbSpc.count(), 0u);
    EXPECT_EQ(state.cmbTime.currentText, "");
    EXPECT_EQ(state.cmbSpc.currentText, "");
    EXPECT_FALSE(state.clockOn);
    EXPECT_FALSE(platform.clockRunning);
    // Loading asks nothing of the outside world: no clock switch, no message, no lookup.
    EXPECT_TRUE(platform.log.empty());
}

TEST(WorkingState, FormLoadSetsTheFiveNumberFieldsWhateverTheyHeld) {
    WorkingState state;
    state.txtSpcTimer = 42;
    state.txtCount = 0;
    state.txtTotal = 900;
    state.txtTimeCount = 2;
    state.txtSpcCount = 3;
    Form_Load(state);
    EXPECT_EQ(state.txtSpcTimer, 0);
    EXPECT_EQ(state.txtCount, 1);
    EXPECT_EQ(state.txtTotal, 1);
    EXPECT_EQ(state.txtTimeCount, 5);
    EXPECT_EQ(state.txtSpcCount, 0);
}

} // namespace
} // namespace velquist
