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
    // Nine players, 101 to 109, are queued to be handed out one per launch, more than the three
    // launches any case here makes; the table expects a.spc's first player to be 101 and the next
    // launch's to be 102.
    for (std::uint64_t process = 101; process < 110; ++process) {
        platform.startedPlayers.push_back({process, 7});
    }
    // Each launch gets a window titled after its file, for a.spc "a.spc - WinSPC", whose id is
    // platform.launches.size() when the hook runs; the table's closed lists expect the first
    // launch's window to be 1 and the third's to be 3. The lambda holds platform by reference, so
    // it must not outlive it.
    platform.onLaunch = [&platform](const RecordingPlatform::Launch& launch) {
        // The file's name is what follows the last '/': "/lists/b.spc" gives "b.spc"; a path with
        // no '/' makes rfind return npos, and npos + 1 wraps to 0, so the whole path is taken.
        const std::string name = launch.path.substr(launch.path.rfind('/') + 1);
        platform.windowsByTitle[name + " - WinSPC"] = platform.launches.size();
    };
}

// One row of the table: the script run after the list is opened, how every player pauses, and what
// the form and the recording platform must show afterwards. Rows use designated initializers, so a
// field left out takes its default here: no pauses, no closes, and players that show windows.
struct SteeringCase {
    const char* name;
    std::string script;             // after the list was opened, see runFormScript()
    PlayerPause means;              // how every player can be paused
    // Zero-based: "choose 2" makes c.spc, the third entry, the one that plays, and a move to the
    // next entry adds one.
    std::int64_t entry;             // txtSpcCount afterwards
    // Whole seconds counted into the current entry; moving to another entry brings it back to 0,
    // while Stop leaves it where it stood.
    std::int64_t seconds;           // txtSpcTimer afterwards
    bool clockOn;                   // the clock runs (or holds)
    bool paused;                    // the entry is paused
    Strings started;                // the files' names launched, in order
    Strings pauses{};               // players paused and resumed, in order
    std::vector<WindowId> closed{}; // windows asked to close, in order
    // false: the players show no window and a launch tells nothing of what it started
    bool playersShowWindows = true;
};

// The fixture holds nothing of its own: each case builds its platform and form in the test body,
// so no row sees another's state.
class Steering : public ::testing::TestWithParam<SteeringCase> {};

TEST_P(Steering, TheListGoesWhereTheListenerSteersIt) {
    const SteeringCase& c = GetParam();
    RecordingPlatform platform;
    // Only these three paths are ordinary files, and the list opened from /lists names them by
    // bare name, so each entry is found beside its list.
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc", "/lists/c.spc"};
    // A row with playersShowWindows false gets neither titled windows nor queued players, so a
    // launch reports nothing and Stop finds no window to close.
    if (c.playersShowWindows) {
        playersShowWindows(platform);
    }
    // Every process that could be started pauses by the row's means, so a later entry's player,
    // such as 102 in PreviousWhileSuspended, pauses just as the first one does.
    for (std::uint64_t process = 101; process < 110; ++process) {
        platform.pauseMeans[process] = c.means;
    }
    MainForm form(platform);
    form.Form_Load();
    // Every row starts from the same list, a.spc, b.spc and c.spc of five seconds each, each time
    // written as three characters "005"; the row's own script follows after the ';'.
    runFormScript(form, platform, "open /lists/l.spl a.spc,005|b.spc,005|c.spc,005|;" + c.script);

    const WorkingState& state = form.state();
    // Only the final position is checked, so a row states where the list ends and not the path it
    // took to get there.
    EXPECT_EQ(state.txtSpcCount, c.entry);
    EXPECT_EQ(state.txtSpcTimer, c.seconds);
    EXPECT_EQ(state.clock.on(), c.clockOn);
    EXPECT_EQ(state.clock.paused(), c.paused);
    // The platform's clock must match the form's: running exactly when the form's clock is on, and
    // held exactly when it is paused.
    EXPECT_EQ(platform.clockRunning, c.clockOn);
    EXPECT_EQ(platform.clockHeld, c.paused);
    Strings started;
    // Directories are stripped so rows can list bare names; a file launched twice, as a.spc is
    // after Previous, appears twice.
    for (const std::string& path : platform.launchedPaths()) {
        started.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(started, c.started);
    // Pauses and close requests are compared whole and in order, so an extra resume or close, or a
    // missing one, fails the row.
    EXPECT_EQ(platform.pauses, c.pauses);
    EXPECT_EQ(platform.closeRequests, c.closed);
    // No steering in any row may raise a message box, not even Stop or Next while nothing plays.
    EXPECT_TRUE(platform.messages.empty());
}

// With Control, a paused player that is then ended is closed without first being resumed, as
// NextWhilePausedByControlClosesThePausedPlayer and
// APlayerPausedByItsControlIsEndedWhenTheProgramEnds expect.
constexpr PlayerPause kControl = PlayerPause::Control;
// With Suspended, a held player is always resumed before its window is closed, whether it is ended
// by Next, Previous, Stop, a chosen entry or the program's end.
constexpr PlayerPause kSuspended = PlayerPause::Suspended;
// With None, the pause is asked for once but no resume follows, as
// APlayerThatCannotPauseIsNotAskedToResume expects.
constexpr PlayerPause kNone = PlayerPause::None;

// Ticks add seconds only while the clock is not held. In PausedTimeIsNotCountedTowardsTheEnd, 2
// ticks before the pause and 3 after the resume reach a.spc's 5 s, so b.spc starts at 0; the 9
// ticks in PauseHoldsTheCountAndThePlayer leave 2. In AfterTheListEndedStopAndNextDoNothing, 15
// ticks run 5 + 5 + 5 s through all three entries and end on entry 2 at 5 s with the clock off.
// The generator names each test after its row, so every name must be a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Table, Steering,
    ::testing::Values(
        // --- Pause and resume ---------------------------------------------------------
        SteeringCase{.name = "PauseHoldsTheCountAndThePlayer",
                     .script = "play; tick 2; pause; tick 9",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 2,
                     .clockOn = true,
                     .paused = true,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 control"}},
        SteeringCase{.name = "AfterResumeTheEntryPlaysTheRestOfItsTime",
                     .script = "play; tick 2; pause; unpause; tick 2",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 4,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 control", "resume 101 control"}},
        SteeringCase{.name = "PausedTimeIsNotCountedTowardsTheEnd",
                     .script = "play; tick 2; pause; unpause; tick 3",
                     .means = kControl,
                     .entry = 1,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc"},
                     .pauses = {"pause 101 control", "resume 101 control"},
                     .closed = {1}},
        SteeringCase{.name = "PausedTwiceInARowPausesOnce",
                     .script = "play; tick; pause; pause; unpause; unpause",
                     .means = kSuspended,
                     .entry = 0,
                     .seconds = 1,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 suspended", "resume 101 suspended"}},
        SteeringCase{.name = "APlayerThatCannotPauseIsNotAskedToResume",
                     .script = "play; tick; pause; tick; unpause",
                     .means = kNone,
                     .entry = 0,
                     .seconds = 1,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 none"}},
        SteeringCase{.name = "PauseWhileStoppedDoesNothing",
                     .script = "pause; playpause; pause",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = true,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 control"}},
        SteeringCase{.name = "PlayWhilePausedResumesWithoutStartingAgain",
                     .script = "play; tick; pause; play",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 1,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 control", "resume 101 control"}},
        SteeringCase{.name = "PlayPauseTogglesAndTheMediaPlayResumes",
                     .script = "playpause; tick; playpause; tick; resume; tick",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 2,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 control", "resume 101 control"}},
        // --- The player's own pause -------------------------------------------------------
        SteeringCase{.name = "ThePlayersOwnPauseHoldsTheCount",
                     .script = "play; tick; player-paused; tick 9",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 1,
                     .clockOn = true,
                     .paused = true,
                     .started = {"a.spc"}},
        SteeringCase{.name = "ThePlayersOwnPlayResumesTheCount",
                     .script = "play; tick; player-paused; player-plays; tick 4",
                     .means = kControl,
                     .entry = 1,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc"},
                     .pauses = {},
                     .closed = {1}},
        SteeringCase{.name = "AResumeFromVelquistAsksThePausedPlayerToPlay",
                     .script = "play; player-paused; unpause",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"resume 101 control"}},
        SteeringCase{.name = "ThePlayersOwnPauseWhilePausedChangesNothing",
                     .script = "play; pause; player-paused; unpause",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 control", "resume 101 control"}},
        // --- Stop, Next, Previous, also while paused --------------------------------------
        SteeringCase{.name = "NextEndsTheEntryAtOnce",
                     .script = "play; tick; next",
                     .means = kControl,
                     .entry = 1,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc"},
                     .pauses = {},
                     .closed = {1}},
        SteeringCase{.name = "NextOnTheLastEntryEndsTheList",
                     .script = "play; next; next; next",
                     .means = kControl,
                     .entry = 2,
                     .seconds = 0,
                     .clockOn = false,
                     .paused = false,
                     .started = {"a.spc", "b.spc", "c.spc"},
                     .pauses = {},
                     .closed = {1, 2, 3}},
        SteeringCase{.name = "NextWhileSuspendedContinuesThePlayerBeforeItCloses",
                     .script = "play; pause; next",
                     .means = kSuspended,
                     .entry = 1,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc"},
                     .pauses = {"pause 101 suspended", "resume 101 suspended"},
                     .closed = {1}},
        SteeringCase{.name = "NextWhilePausedByControlClosesThePausedPlayer",
                     .script = "play; pause; next",
                     .means = kControl,
                     .entry = 1,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc"},
                     .pauses = {"pause 101 control"},
                     .closed = {1}},
        SteeringCase{.name = "StopWhileSuspendedContinuesThePlayerAndStops",
                     .script = "play; tick; pause; stop",
                     .means = kSuspended,
                     .entry = 0,
                     .seconds = 1,
                     .clockOn = false,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 suspended", "resume 101 suspended"},
                     .closed = {1}},
        SteeringCase{.name = "PreviousOnTheFirstEntryDoesNothing",
                     .script = "play; tick; previous",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 1,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"}},
        SteeringCase{.name = "PreviousStartsTheEntryBefore",
                     .script = "play; next; tick 2; previous",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc", "a.spc"},
                     .pauses = {},
                     .closed = {1, 2}},
        SteeringCase{.name = "PreviousWhileSuspended",
                     .script = "play; next; pause; previous",
                     .means = kSuspended,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc", "a.spc"},
                     .pauses = {"pause 102 suspended", "resume 102 suspended"},
                     .closed = {1, 2}},
        SteeringCase{.name = "StopWhileStoppedDoesNothing",
                     .script = "stop; next; previous",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = false,
                     .paused = false,
                     .started = {}},
        SteeringCase{.name = "AfterTheListEndedStopAndNextDoNothing",
                     .script = "play; tick 15; next; stop; previous",
                     .means = kControl,
                     .entry = 2,
                     .seconds = 5,
                     .clockOn = false,
                     .paused = false,
                     .started = {"a.spc", "b.spc", "c.spc"},
                     .closed = {1, 2, 3}},
        // Next ends the entry as its time would: the next one counts its own time from nought.
        SteeringCase{.name = "TheEntryAfterNextPlaysItsWholeTime",
                     .script = "play; tick 3; next; tick 5",
                     .means = kControl,
                     .entry = 2,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc", "c.spc"},
                     .closed = {1, 2}},
        SteeringCase{.name = "StopClosesThePlayerAndStaysOnTheEntry",
                     .script = "play; tick; stop",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 1,
                     .clockOn = false,
                     .paused = false,
                     .started = {"a.spc"},
                     .closed = {1}},
        SteeringCase{.name = "StopWithNoPlayerWindowStopsQuietly",
                     .script = "play; stop",
                     .means = kNone,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = false,
                     .paused = false,
                     .started = {"a.spc"},
                     .playersShowWindows = false},
        // --- Any entry on demand ----------------------------------------------------------
        SteeringCase{.name = "AnEntryChosenWhileStoppedIsTheOnePlayStarts",
                     .script = "choose 2; play",
                     .means = kControl,
                     .entry = 2,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"c.spc"}},
        SteeringCase{.name = "AnEntryChosenWhilePlayingStartsAtOnce",
                     .script = "play; tick 3; choose 2",
                     .means = kControl,
                     .entry = 2,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "c.spc"},
                     .pauses = {},
                     .closed = {1}},
        SteeringCase{.name = "ChoosingTheEntryThatPlaysChangesNothing",
                     .script = "play; tick 3; choose 0",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 3,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"}},
        SteeringCase{.name = "AnEntryTheListDoesNotHoldIsNotChosen",
                     .script = "play; choose 3; choose -1",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc"}},
        SteeringCase{.name = "AnEntryChosenWhileSuspended",
                     .script = "play; pause; choose 1",
                     .means = kSuspended,
                     .entry = 1,
                     .seconds = 0,
                     .clockOn = true,
                     .paused = false,
                     .started = {"a.spc", "b.spc"},
                     .pauses = {"pause 101 suspended", "resume 101 suspended"},
                     .closed = {1}},
        // --- The program ends ---------------------------------------------------------
        // The program's end ends the entry's player, as Stop does: a held one is continued
        // only to be ended.
        SteeringCase{.name = "ASuspendedPlayerIsContinuedAndEndedWhenTheProgramEnds",
                     .script = "play; pause; closing",
                     .means = kSuspended,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = false,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 suspended", "resume 101 suspended"},
                     .closed = {1}},
        SteeringCase{.name = "APlayerPausedByItsControlIsEndedWhenTheProgramEnds",
                     .script = "play; pause; closing",
                     .means = kControl,
                     .entry = 0,
                     .seconds = 0,
                     .clockOn = false,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {"pause 101 control"},
                     .closed = {1}},
        SteeringCase{.name = "APlayingPlayerIsEndedWhenTheProgramEnds",
                     .script = "play; tick 2; closing; closing",
                     .means = kNone,
                     .entry = 0,
                     .seconds = 2,
                     .clockOn = false,
                     .paused = false,
                     .started = {"a.spc"},
                     .pauses = {},
                     .closed = {1}}),
    [](const ::testing::TestParamInfo<SteeringCase>& info) { return info.param.name; });

// A suspended player cannot take a request to close: it is continued first.
TEST(SteeringOrder, ASuspendedPlayerIsContinuedBeforeItIsAskedToClose) {
    // With only two entries, pause and stop reach a single player, 101, so the resume and the
    // close can only belong to it.
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    playersShowWindows(platform);
    // Only process 101 is set to suspend; it is the only player this script starts.
    platform.pauseMeans[101] = PlayerPause::Suspended;
    MainForm form(platform);
    form.Form_Load();
    // The list is opened, a.spc plays, is paused by suspension and is stopped, in that order and
    // with no tick in between.
    runFormScript(form, platform, "open /lists/l.spl a.spc,005|b.spc,005|; play; pause; stop");
    // Filtering on both prefixes keeps the platform's calls in the order they were made, so this
    // checks that the resume comes before the close, not only that both happened.
    EXPECT_EQ(platform.calls({"resume ", "close "}), (Strings{"resume 101 suspended", "close 1"}));
}

// Previous onto an entry whose file is gone, with none before it: passed over, and the list
// goes on after it, with the entry that played.
TEST(SteeringMissingFile, PreviousOverAMissingFileGoesOnAfterIt) {
    RecordingPlatform platform;
    // Both files exist while the list is opened and while a.spc and b.spc are first started.
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    playersShowWindows(platform);
    MainForm form(platform);
    form.Form_Load();
    // After Next, b.spc plays as the second launch, with a.spc's window 1 already asked to close.
    runFormScript(form, platform, "open /lists/l.spl a.spc,005|b.spc,005|; play; next");
    // a.spc disappears only after it has played, so the missing file is found only when Previous
    // tries to start it again.
    platform.ordinaryFiles.erase("/lists/a.spc");
    // Called directly rather than through the script, so only this one step runs after the file is
    // removed.
    form.previousEntry();
    // The skip is recorded in the form's notes instead of a message box.
    EXPECT_TRUE(platform.messages.empty());
    // With no entry before a.spc, the list stays on entry 1, b.spc.
    EXPECT_EQ(form.state().txtSpcCount, 1);
    EXPECT_EQ(form.state().notes, Strings{"Skipped a.spc: the file does not exist."});
    // b.spc is launched a second time: the third launch restarts the entry that was playing.
    EXPECT_EQ(platform.launchedPaths(), (Strings{"/lists/a.spc", "/lists/b.spc", "/lists/b.spc"}));
    // Window 2, b.spc's first player, is closed before it is restarted; no request reaches the
    // third launch's window.
    EXPECT_EQ(platform.closeRequests, (std::vector<WindowId>{1, 2}));
}

// A pause holds the count to the millisecond: the time the clock had counted into its second
// when held is taken off the fade's time to silence when the entry resumes.
TEST(SteeringFade, APausedFadeHoldsAndGoesOnFromWhereTheCountHeld) {
    // A single 10-second entry, so the fade comes near its end and no move to another entry gets
    // in the way.
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc"};
    playersShowWindows(platform);
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/l.spl a.spc,010|; play");
    // Set through the form's state after play, so the fade length is in place before the ticks
    // that fade.
    form.state().fadeLengthMs = 4000; // as the file's tag would ask
    // Seven ticks leave 3 s of the entry, and the table expects fades with 5000, 4000 and then
    // 3000 ms to silence, each over the 4000 ms fade length.
    runFormScript(form, platform, "tick 7");
    // When the clock is held, it has counted 400 ms into its next second.
    platform.clockIntoSecondMs = 400;
    // The held player records "hold 101"; the 5 ticks during the pause change neither the count
    // nor the sound.
    runFormScript(form, platform, "pause; tick 5; unpause");
    // On resume, the 400 ms already counted is taken off the 3000 ms left, so the fade goes on at
    // 3000 - 400 = 2600.
    EXPECT_EQ(platform.soundChanges,
              (Strings{"fade 101 4000/5000", "fade 101 4000/4000", "fade 101 4000/3000", "hold 101",
                       "fade 101 4000/2600"}));
}

} // namespace
} // namespace velquist
