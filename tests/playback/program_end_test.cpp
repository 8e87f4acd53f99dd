// Ending Velquist ends its music: when the program ends (its window closed, the session's end,
// a signal), the entry's player is ended as Stop ends it, whichever kind of player it is and
// whether the entry plays or is paused. A held player is continued only to be ended; the
// user's own copy is only asked to stop playing. Nothing is asked of the listener then. Play
// pressed while an entry plays ends its player before starting it again, so no player is ever
// left running unfollowed.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

// The kinds of player the entry may have.
enum class Kind {
    Windowed,  // Velquist's own launch, with a window titled "<file> - WinSPC"
    Suspended, // the same, paused by holding its processes
    Control,   // Velquist's own launch with no window, quit through its media control
    OwnCopy,   // the user's own copy, which was handed the file: only ever stopped
};

struct EndCase {
    const char* name;
    Kind kind;
    std::string script; // after the list was opened, see runFormScript()
    Strings endings;    // players closed, quit, stopped or asked to end, in order
    Strings pauses{};   // players paused and resumed, in order
};

class ProgramEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, LeavesNoPlayerPlaying) {
    const EndCase& c = GetParam();
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    for (std::uint64_t process = 101; process < 105; ++process) {
        platform.startedPlayers.push_back({process, 7});
        switch (c.kind) {
        case Kind::Windowed:
        case Kind::Suspended:
            platform.windowsByPlayer[process] = process * 10;
            platform.pauseMeans[process] =
                c.kind == Kind::Suspended ? PlayerPause::Suspended : PlayerPause::None;
            break;
        case Kind::Control:
            platform.playersWithControl.insert(process);
            platform.pauseMeans[process] = PlayerPause::Control;
            break;
        case Kind::OwnCopy:
            platform.playersWithControl.insert(process);
            platform.foundPlayers[process] = {{process, 7}, false};
            platform.pauseMeans[process] = PlayerPause::Control;
            break;
        }
    }
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/l.spl a.spc,005|b.spc,005|;" + c.script);

    EXPECT_EQ(platform.endings, c.endings);
    EXPECT_EQ(platform.pauses, c.pauses);
    EXPECT_FALSE(form.state().clock.on());
    EXPECT_FALSE(form.state().clock.paused());
    EXPECT_FALSE(platform.clockHeld);
    EXPECT_FALSE(form.state().player.known());
    EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramEnd,
    ::testing::Values(
        EndCase{.name = "WhilePlayingClosesThePlayersWindow",
                .kind = Kind::Windowed,
                .script = "play; tick 2; closing",
                .endings = {"close 1010"}},
        EndCase{.name = "WhileHeldContinuesThePlayerToEndIt",
                .kind = Kind::Suspended,
                .script = "play; pause; closing",
                .endings = {"close 1010"},
                .pauses = {"pause 101 suspended", "resume 101 suspended"}},
        EndCase{.name = "WhilePlayingQuitsAPlayerWithoutWindow",
                .kind = Kind::Control,
                .script = "play; closing",
                .endings = {"quit 101"}},
        EndCase{.name = "WhilePausedQuitsAPlayerWithoutWindow",
                .kind = Kind::Control,
                .script = "play; pause; closing",
                .endings = {"quit 101"},
                .pauses = {"pause 101 control"}},
        EndCase{.name = "WhilePlayingOnlyStopsTheUsersOwnCopy",
                .kind = Kind::OwnCopy,
                .script = "play; closing",
                .endings = {"stop 101"}},
        EndCase{.name = "WhilePausedOnlyStopsTheUsersOwnCopy",
                .kind = Kind::OwnCopy,
                .script = "play; pause; closing",
                .endings = {"stop 101"},
                .pauses = {"pause 101 control"}},
        // Stopped, nothing plays: nothing more is ended, however often the end is told.
        EndCase{.name = "WhileStoppedEndsNothingMore",
                .kind = Kind::Windowed,
                .script = "play; stop; closing; closing",
                .endings = {"close 1010"}},
        EndCase{.name = "AfterTheListEndedEndsNothingMore",
                .kind = Kind::Windowed,
                .script = "play; tick 10; closing",
                .endings = {"close 1010", "close 1020"}},
        // Play pressed twice: the first player is ended before the second starts; Stop then
        // ends the second. None plays on.
        EndCase{.name = "PlayTwiceThenStop",
                .kind = Kind::Windowed,
                .script = "play; tick; play; stop",
                .endings = {"close 1010", "close 1020"}},
        EndCase{.name = "PlayTwiceThenEnd",
                .kind = Kind::Control,
                .script = "play; play; closing",
                .endings = {"quit 101", "quit 102"}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// A close request that cannot be made as the program ends is not told: nobody is left to
// answer a box.
TEST(ProgramEndMessages, NoBoxAsksTheListenerWhoHasGone) {
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc"};
    platform.windowsByTitle["a.spc - WinSPC"] = 1;
    platform.closeRequestsSucceed = false;
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/l.spl a.spc,005|; play; closing");

    EXPECT_EQ(platform.closeRequests, std::vector<WindowId>{1});
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(form.state().clock.on());
}

} // namespace
} // namespace velquist
