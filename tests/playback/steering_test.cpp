// The listener steers the list: pause and resume (with the entry's player, by each means the
// system has, and following the player's own pause), Stop, Next, Previous and a chosen entry.
// Each case plays a three-entry list of 5 s entries whose players (101, 102, ...) show
// titled windows, runs a script of actions and clock ticks, and checks where the list
// stands, what was started, and what was paused, resumed and closed.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

// The processes 101, 102, ... started by Velquist, one for each launch, each showing a window
// "<file> - WinSPC" numbered as the launch.
void playersShowWindows(RecordingPlatform& platform) {
    for (std::uint64_t process = 101; process < 110; ++process) {
        platform.startedPlayers.push_back({process, 7});
    }
    platform.onLaunch = [&platform](const RecordingPlatform::Launch& launch) {
        const std::string name = launch.path.substr(launch.path.rfind('/') + 1);
        platform.windowsByTitle[name + " - WinSPC"] = platform.launches.size();
    };
}

struct SteeringCase {
    const char* name;
    std::string script;             // after the list was opened, see runFormScript()
    PlayerPause means;              // how every player can be paused
    std::int64_t entry;             // txtSpcCount afterwards
    std::int64_t seconds;           // txtSpcTimer afterwards
    bool clockOn;                   // the clock runs (or holds)
    bool paused;                    // the entry is paused
    Strings started;                // the files' names launched, in order
    Strings pauses{};               // players paused and resumed, in order
    std::vector<WindowId> closed{}; // windows asked to close, in order
};

class Steering : public ::testing::TestWithParam<SteeringCase> {};

TEST_P(Steering, TheListGoesWhereTheListenerSteersIt) {
    const SteeringCase& c = GetParam();
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc", "/lists/c.spc"};
    playersShowWindows(platform);
    for (std::uint64_t process = 101; process < 110; ++process) {
        platform.pauseMeans[process] = c.means;
    }
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/l.spl a.spc,005|b.spc,005|c.spc,005|;" + c.script);

    const WorkingState& state = form.state();
    EXPECT_EQ(state.txtSpcCount, c.entry);
    EXPECT_EQ(state.txtSpcTimer, c.seconds);
    EXPECT_EQ(state.clockOn, c.clockOn);
    EXPECT_EQ(state.paused, c.paused);
    EXPECT_EQ(platform.clockHeld, c.paused);
    Strings started;
    for (const std::string& path : platform.launchedPaths()) {
        started.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(platform.pauses, c.pauses);
    EXPECT_EQ(platform.closeRequests, c.closed);
    EXPECT_TRUE(platform.messages.empty());
}

constexpr PlayerPause kControl = PlayerPause::Control;
constexpr PlayerPause kSuspended = PlayerPause::Suspended;
constexpr PlayerPause kNone = PlayerPause::None;

INSTANTIATE_TEST_SUITE_P(
    Table, Steering,
    ::testing::Values(
        // --- Pause and resume ---------------------------------------------------------
        SteeringCase{"PauseHoldsTheCountAndThePlayer",
                     "play; tick 2; pause; tick 9",
                     kControl,
                     0,
                     2,
                     true,
                     true,
                     {"a.spc"},
                     {"pause 101 control"}},
        SteeringCase{"AfterResumeTheEntryPlaysTheRestOfItsTime",
                     "play; tick 2; pause; unpause; tick 2",
                     kControl,
                     0,
                     4,
                     true,
                     false,
                     {"a.spc"},
                     {"pause 101 control", "resume 101 control"}},
        SteeringCase{"PausedTimeIsNotCountedTowardsTheEnd",
                     "play; tick 2; pause; unpause; tick 3",
                     kControl,
                     1,
                     0,
                     true,
                     false,
                     {"a.spc", "b.spc"},
                     {"pause 101 control", "resume 101 control"},
                     {1}},
        SteeringCase{"PausedTwiceInARowPausesOnce",
                     "play; tick; pause; pause; unpause; unpause",
                     kSuspended,
                     0,
                     1,
                     true,
                     false,
                     {"a.spc"},
                     {"pause 101 suspended", "resume 101 suspended"}},
        SteeringCase{"APlayerThatCannotPauseIsNotAskedToResume",
                     "play; tick; pause; tick; unpause",
                     kNone,
                     0,
                     1,
                     true,
                     false,
                     {"a.spc"},
                     {"pause 101 none"}},
        SteeringCase{"PauseWhileStoppedDoesNothing",
                     "pause; playpause; pause",
                     kControl,
                     0,
                     0,
                     true,
                     true,
                     {"a.spc"},
                     {"pause 101 control"}},
        SteeringCase{"PlayWhilePausedResumesWithoutStartingAgain",
                     "play; tick; pause; play",
                     kControl,
                     0,
                     1,
                     true,
                     false,
                     {"a.spc"},
                     {"pause 101 control", "resume 101 control"}},
        SteeringCase{"PlayPauseTogglesAndTheMediaPlayResumes",
                     "playpause; tick; playpause; tick; resume; tick",
                     kControl,
                     0,
                     2,
                     true,
                     false,
                     {"a.spc"},
                     {"pause 101 control", "resume 101 control"}},
        // --- The player's own pause -------------------------------------------------------
        SteeringCase{"ThePlayersOwnPauseHoldsTheCount",
                     "play; tick; player-paused; tick 9",
                     kControl,
                     0,
                     1,
                     true,
                     true,
                     {"a.spc"}},
        SteeringCase{"ThePlayersOwnPlayResumesTheCount",
                     "play; tick; player-paused; player-plays; tick 4",
                     kControl,
                     1,
                     0,
                     true,
                     false,
                     {"a.spc", "b.spc"},
                     {},
                     {1}},
        SteeringCase{"AResumeFromVelquistAsksThePausedPlayerToPlay",
                     "play; player-paused; unpause",
                     kControl,
                     0,
                     0,
                     true,
                     false,
                     {"a.spc"},
                     {"resume 101 control"}},
        SteeringCase{"ThePlayersOwnPauseWhilePausedChangesNothing",
                     "play; pause; player-paused; unpause",
                     kControl,
                     0,
                     0,
                     true,
                     false,
                     {"a.spc"},
                     {"pause 101 control", "resume 101 control"}},
        // --- Stop, Next, Previous, also while paused --------------------------------------
        SteeringCase{"NextEndsTheEntryAtOnce",
                     "play; tick; next",
                     kControl,
                     1,
                     0,
                     true,
                     false,
                     {"a.spc", "b.spc"},
                     {},
                     {1}},
        SteeringCase{"NextOnTheLastEntryEndsTheList",
                     "play; next; next; next",
                     kControl,
                     2,
                     0,
                     false,
                     false,
                     {"a.spc", "b.spc", "c.spc"},
                     {},
                     {1, 2, 3}},
        SteeringCase{"NextWhileSuspendedContinuesThePlayerBeforeItCloses",
                     "play; pause; next",
                     kSuspended,
                     1,
                     0,
                     true,
                     false,
                     {"a.spc", "b.spc"},
                     {"pause 101 suspended", "resume 101 suspended"},
                     {1}},
        SteeringCase{"NextWhilePausedByControlClosesThePausedPlayer",
                     "play; pause; next",
                     kControl,
                     1,
                     0,
                     true,
                     false,
                     {"a.spc", "b.spc"},
                     {"pause 101 control"},
                     {1}},
        SteeringCase{"StopWhileSuspendedContinuesThePlayerAndStops",
                     "play; tick; pause; stop",
                     kSuspended,
                     0,
                     1,
                     false,
                     false,
                     {"a.spc"},
                     {"pause 101 suspended", "resume 101 suspended"},
                     {1}},
        SteeringCase{"PreviousOnTheFirstEntryDoesNothing",
                     "play; tick; previous",
                     kControl,
                     0,
                     1,
                     true,
                     false,
                     {"a.spc"}},
        SteeringCase{"PreviousStartsTheEntryBefore",
                     "play; next; tick 2; previous",
                     kControl,
                     0,
                     0,
                     true,
                     false,
                     {"a.spc", "b.spc", "a.spc"},
                     {},
                     {1, 2}},
        SteeringCase{"PreviousWhileSuspended",
                     "play; next; pause; previous",
                     kSuspended,
                     0,
                     0,
                     true,
                     false,
                     {"a.spc", "b.spc", "a.spc"},
                     {"pause 102 suspended", "resume 102 suspended"},
                     {1, 2}},
        SteeringCase{"StopWhileStoppedDoesNothing",
                     "stop; next; previous",
                     kControl,
                     0,
                     0,
                     false,
                     false,
                     {}},
        // --- Any entry on demand ----------------------------------------------------------
        SteeringCase{"AnEntryChosenWhileStoppedIsTheOnePlayStarts",
                     "choose 2; play",
                     kControl,
                     2,
                     0,
                     true,
                     false,
                     {"c.spc"}},
        SteeringCase{"AnEntryChosenWhilePlayingStartsAtOnce",
                     "play; tick 3; choose 2",
                     kControl,
                     2,
                     0,
                     true,
                     false,
                     {"a.spc", "c.spc"},
                     {},
                     {1}},
        SteeringCase{"ChoosingTheEntryThatPlaysChangesNothing",
                     "play; tick 3; choose 0",
                     kControl,
                     0,
                     3,
                     true,
                     false,
                     {"a.spc"}},
        SteeringCase{"AnEntryTheListDoesNotHoldIsNotChosen",
                     "play; choose 3; choose -1",
                     kControl,
                     0,
                     0,
                     true,
                     false,
                     {"a.spc"}},
        SteeringCase{"AnEntryChosenWhileSuspended",
                     "play; pause; choose 1",
                     kSuspended,
                     1,
                     0,
                     true,
                     false,
                     {"a.spc", "b.spc"},
                     {"pause 101 suspended", "resume 101 suspended"},
                     {1}},
        // --- The program ends ---------------------------------------------------------
        // The program's end ends the entry's player, as Stop does: a held one is continued
        // only to be ended.
        SteeringCase{"ASuspendedPlayerIsContinuedAndEndedWhenTheProgramEnds",
                     "play; pause; closing",
                     kSuspended,
                     0,
                     0,
                     false,
                     false,
                     {"a.spc"},
                     {"pause 101 suspended", "resume 101 suspended"},
                     {1}},
        SteeringCase{"APlayerPausedByItsControlIsEndedWhenTheProgramEnds",
                     "play; pause; closing",
                     kControl,
                     0,
                     0,
                     false,
                     false,
                     {"a.spc"},
                     {"pause 101 control"},
                     {1}},
        SteeringCase{"APlayingPlayerIsEndedWhenTheProgramEnds",
                     "play; tick 2; closing; closing",
                     kNone,
                     0,
                     2,
                     false,
                     false,
                     {"a.spc"},
                     {},
                     {1}}),
    [](const ::testing::TestParamInfo<SteeringCase>& info) { return info.param.name; });

// A suspended player cannot take a request to close: it is continued first.
TEST(SteeringOrder, ASuspendedPlayerIsContinuedBeforeItIsAskedToClose) {
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    playersShowWindows(platform);
    platform.pauseMeans[101] = PlayerPause::Suspended;
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/l.spl a.spc,005|b.spc,005|; play; pause; stop");
    EXPECT_EQ(platform.calls({"resume ", "close "}), (Strings{"resume 101 suspended", "close 1"}));
}

// Previous onto an entry whose file is gone, with none before it: passed over, and the list
// goes on after it, with the entry that played.
TEST(SteeringMissingFile, PreviousOverAMissingFileGoesOnAfterIt) {
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    playersShowWindows(platform);
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/l.spl a.spc,005|b.spc,005|; play; next");
    platform.ordinaryFiles.erase("/lists/a.spc");
    form.previousEntry();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(form.state().txtSpcCount, 1);
    EXPECT_EQ(form.state().notes, Strings{"Skipped a.spc: the file does not exist."});
    EXPECT_EQ(platform.launchedPaths(), (Strings{"/lists/a.spc", "/lists/b.spc", "/lists/b.spc"}));
    EXPECT_EQ(platform.closeRequests, (std::vector<WindowId>{1, 2}));
}

// A pause holds the count to the millisecond: the time the clock had counted into its second
// when held is taken off the fade's time to silence when the entry resumes.
TEST(SteeringFade, APausedFadeHoldsAndGoesOnFromWhereTheCountHeld) {
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc"};
    playersShowWindows(platform);
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/l.spl a.spc,010|; play");
    form.state().fadeLengthMs = 4000; // as the file's tag would ask
    runFormScript(form, platform, "tick 7");
    platform.clockIntoSecondMs = 400;
    runFormScript(form, platform, "pause; tick 5; unpause");
    EXPECT_EQ(platform.soundChanges,
              (Strings{"fade 101 4000/5000", "fade 101 4000/4000", "fade 101 4000/3000", "hold 101",
                       "fade 101 4000/2600"}));
}

} // namespace
} // namespace velquist
