// What the window shows in the controls that steer the list, in each state of play: which
// buttons can be pressed, the Pause button's caption and where the list stands.

#include "form/main_form.h"
#include "form/shown_controls.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <string>

namespace velquist {
namespace {

// One row: a script run after the list was opened, and every control's expected look.
struct ShownCase {
    const char* name;
    std::string script; // after the list was opened, see runFormScript()
    ShownControls shown;
};

class ShownControlsTable : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownControlsTable, ShowsWhatTheStateAllows) {
    const ShownCase& c = GetParam();
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc", "/lists/c.spc"};
    // Each launch's window gets the number of launches so far as its id, so each started entry has
    // a window of its own to be found. The title is the file name with " - WinSPC".
    platform.onLaunch = [&platform](const RecordingPlatform::Launch& launch) {
        platform.windowsByTitle[launch.path.substr(launch.path.rfind('/') + 1) + " - WinSPC"] =
            platform.launches.size();
    };
    MainForm form(platform);
    form.Form_Load();
    // Entries of 1:30 and 0:05, and a third whose time never ends it.
    runFormScript(form, platform, "open /lists/l.spl a.spc,090|b.spc,005|c.spc,abc|;" + c.script);
    // The whole ShownControls is compared at once: all four buttons' states, the Pause caption and
    // the position text.
    EXPECT_EQ(shownControls(form.state()), c.shown);
    // No state in the table may bring up a box, so each script is checked to run without a
    // message, including the stops and the end of the list.
    EXPECT_TRUE(platform.messages.empty());
}

// Worked rows: Previous is enabled only while the second entry plays. "pause-resume" turns the
// caption to "Resume", and pressing it again gives "Pause" back, with the clock counting on to
// 0:02. "choose 2; play; next" steps past the last entry. That ends the list, and every button is
// disabled, as when stopped.
INSTANTIATE_TEST_SUITE_P(
    States, ShownControlsTable,
    ::testing::Values(
        ShownCase{.name = "Stopped",
                  .script = "",
                  .shown = {.pauseEnabled = false,
                            .previousEnabled = false,
                            .stopEnabled = false,
                            .nextEnabled = false,
                            .pauseCaption = "Pause",
                            .position = "3 entries, 1:35"}},
        ShownCase{.name = "PlayingTheFirstEntry",
                  .script = "play; tick 42",
                  .shown = {.pauseEnabled = true,
                            .previousEnabled = false,
                            .stopEnabled = true,
                            .nextEnabled = true,
                            .pauseCaption = "Pause",
                            .position = "1 / 3, 0:42 / 1:30"}},
        ShownCase{.name = "PlayingTheSecondEntry",
                  .script = "play; next; tick",
                  .shown = {.pauseEnabled = true,
                            .previousEnabled = true,
                            .stopEnabled = true,
                            .nextEnabled = true,
                            .pauseCaption = "Pause",
                            .position = "2 / 3, 0:01 / 0:05"}},
        ShownCase{.name = "Paused",
                  .script = "play; next; tick; pause-resume; tick 3",
                  .shown = {.pauseEnabled = true,
                            .previousEnabled = true,
                            .stopEnabled = true,
                            .nextEnabled = true,
                            .pauseCaption = "Resume",
                            .position = "2 / 3, 0:01 / 0:05, paused"}},
        ShownCase{.name = "ResumedWithTheSameButton",
                  .script = "play; tick; pause-resume; pause-resume; tick",
                  .shown = {.pauseEnabled = true,
                            .previousEnabled = false,
                            .stopEnabled = true,
                            .nextEnabled = true,
                            .pauseCaption = "Pause",
                            .position = "1 / 3, 0:02 / 1:30"}},
        ShownCase{.name = "StoppedByTheListener",
                  .script = "play; next; tick; stop",
                  .shown = {.pauseEnabled = false,
                            .previousEnabled = false,
                            .stopEnabled = false,
                            .nextEnabled = false,
                            .pauseCaption = "Pause",
                            .position = "3 entries, 1:35"}},
        // The Pause button's command does nothing while stopped: it never presses "Play".
        ShownCase{.name = "PauseWhileStoppedDoesNothing",
                  .script = "pause-resume",
                  .shown = {.pauseEnabled = false,
                            .previousEnabled = false,
                            .stopEnabled = false,
                            .nextEnabled = false,
                            .pauseCaption = "Pause",
                            .position = "3 entries, 1:35"}},
        ShownCase{.name = "AfterTheListEnded",
                  .script = "choose 2; play; next",
                  .shown = {.pauseEnabled = false,
                            .previousEnabled = false,
                            .stopEnabled = false,
                            .nextEnabled = false,
                            .pauseCaption = "Pause",
                            .position = "The list has ended. 3 entries, 1:35"}}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

} // namespace
} // namespace velquist
