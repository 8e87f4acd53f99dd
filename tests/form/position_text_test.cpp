// Where the list stands, as the window shows it: in each state of play, after each way the
// clock stops.

#include "form/main_form.h"
#include "form/position_text.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <string>

namespace velquist {
namespace {

// One row: a script run after the list is opened, the expected text, and whether launches find a
// player window.
struct PositionCase {
    const char* name;
    std::string script; // after the list was opened, see runFormScript(); "" opens none
    std::string shown;
    // When false, the platform is given no started players and no player windows. The form then
    // finds nothing to follow, and playing stops with its own message, as in "NoPlayerToFollow".
    bool launchesNamePlayers = true; // false: launches tell nothing to follow
};

class PositionTable : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTable, ShowsWhereTheListStands) {
    const PositionCase& c = GetParam();
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc", "/lists/c.spc"};
    if (c.launchesNamePlayers) {
        platform.startedPlayers = {{101, 7}, {102, 7}, {103, 7}};
        platform.windowsByPlayer = {{101, 1}, {102, 2}, {103, 3}};
    }
    MainForm form(platform);
    form.Form_Load();
    // An empty script opens no list. A script of one blank, as in "ListOpened", opens the list and
    // does nothing more.
    if (!c.script.empty()) {
        // Entries of 1:30 and 0:05, and a third whose time never ends it.
        platform.fileContents["/lists/l.spl"] = {
            true, "a.spc,090\r\nb.spc,005\r\nc.spc,abc\r\n", {}};
        platform.dialogAnswers.push_back("/lists/l.spl");
        // The Open button takes the path queued in dialogAnswers just above.
        form.cmdOpen_Click();
        runFormScript(form, platform, c.script);
    }
    EXPECT_EQ(positionText(form.state()), c.shown);
}

// The list total 1:35 is 90 s plus 5 s. The third entry's "abc" is not counted in the total, and
// it shows no length while playing: after 61 ticks it reads "3 / 3, 1:01".
INSTANTIATE_TEST_SUITE_P(
    States, PositionTable,
    ::testing::Values(
        PositionCase{"NoList", "", "No list opened"},
        PositionCase{"ListOpened", " ", "3 entries, 1:35"},
        PositionCase{"FirstEntryPlaying", "play; tick 42", "1 / 3, 0:42 / 1:30"},
        PositionCase{"Paused", "play; tick 42; pause; tick 3", "1 / 3, 0:42 / 1:30, paused"},
        PositionCase{"SecondEntryPlaying", "play; next; tick", "2 / 3, 0:01 / 0:05"},
        PositionCase{"ATimeThatNeverEnds", "play; next; next; tick 61", "3 / 3, 1:01"},
        PositionCase{"StoppedByTheListener", "play; tick; stop", "3 entries, 1:35"},
        PositionCase{"TheListEnded", "choose 2; play; next", "The list has ended. 3 entries, 1:35"},
        PositionCase{"NoPlayerToFollow", "play; tick 90",
                     "Stopped: no player was found for the entry. 3 entries, 1:35", false},
        PositionCase{"PlayAgainAfterTheEnd", "play; tick 90; play", "1 / 3, 0:00 / 1:30", false}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

// Hours appear only from 3600 s on. For example, 3723 s is 1 h, 2 min and 3 s, so it shows
// "1:02:03", while 3599 stays "59:59".
TEST(ClockText, MinutesAndSecondsAndHours) {
    EXPECT_EQ(clockText(0), "0:00");
    EXPECT_EQ(clockText(59), "0:59");
    EXPECT_EQ(clockText(60), "1:00");
    EXPECT_EQ(clockText(3599), "59:59");
    EXPECT_EQ(clockText(3723), "1:02:03");
}

} // namespace
} // namespace velquist
