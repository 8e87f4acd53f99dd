// Ending the entry's player at its time, by each rule in turn: each case sets up what the
// system finds for the first entry of a two-entry list, lets its time pass, and checks what
// was closed, quit, stopped or asked to end, and whether the list went on (not the calls
// that found them).

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

// What the launch of the first entry tells: the process 101, started by Velquist.
const PlayerIdentity kStarted{101, 7};
// The user's own player, running before the launch.
const PlayerIdentity kUsersOwn{900, 3};

struct EndingCase {
    const char* name;
    PlayerIdentity launched;                       // what the launch tells of the entry's player
    std::function<void(RecordingPlatform&)> world; // what the system holds
    Strings endings{};    // the players closed, quit, stopped or asked to end
    bool movedOn = false; // the entry ended and the next one started
};

class PlayerEnding : public ::testing::TestWithParam<EndingCase> {};

// Opens the two-entry list, plays its first entry in the case's world, and lets its time pass.
void playFirstEntryToItsEnd(const EndingCase& c, RecordingPlatform& platform, MainForm& form) {
    form.Form_Load();
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    platform.fileContents["/lists/list.spl"] = {true, "a.spc,002\r\nb.spc,009\r\n", {}};
    platform.dialogAnswers.push_back("/lists/list.spl");
    form.cmdOpen_Click();
    platform.launchResult.player = c.launched;
    c.world(platform);

    form.cmdPlay_Click();
    form.Timer1_Timer();
    form.Timer1_Timer();
}

TEST_P(PlayerEnding, EndsTheEntrysPlayerByTheFirstRuleThatApplies) {
    const EndingCase& c = GetParam();
    RecordingPlatform platform;
    MainForm form{platform};
    playFirstEntryToItsEnd(c, platform, form);

    EXPECT_EQ(platform.endings, c.endings);
    EXPECT_EQ(form.state().txtSpcCount, c.movedOn ? 1 : 0);
    EXPECT_EQ(form.state().clock.on(), c.movedOn);
    const Strings opened =
        c.movedOn ? Strings{"/lists/a.spc", "/lists/b.spc"} : Strings{"/lists/a.spc"};
    EXPECT_EQ(platform.launchedPaths(), opened);
}

// The order matters here. A player whose window was asked to close may still hold the names
// the next launch goes to (a player the desktop starts by name, one that keeps one copy
// running): were the next file opened first, it could go to the closing copy and be lost with
// it. So the system is given the chance to wait for it, right after the close and before the
// next launch. A player quit, stopped or asked to end is not waited for here.
TEST_P(PlayerEnding, OnlyAPlayerWhoseWindowClosedIsAwaitedBeforeTheNextLaunch) {
    const EndingCase& c = GetParam();
    RecordingPlatform platform;
    MainForm form{platform};
    playFirstEntryToItsEnd(c, platform, form);

    const bool windowClosed = c.endings.size() == 1 && c.endings[0].rfind("close ", 0) == 0;
    if (!windowClosed) {
        EXPECT_TRUE(platform.awaits.empty());
        return;
    }
    ASSERT_EQ(platform.awaits.size(), 1u);
    EXPECT_EQ(platform.awaits[0].after, c.endings[0]);
    EXPECT_EQ(platform.awaits[0].launchesBefore, 1u);
    EXPECT_EQ(platform.awaits[0].launched.process, c.launched.process);
    EXPECT_EQ(platform.awaits[0].launched.application, c.launched.application);
}

TEST(PlayerEndingFailedClose, ThePlayerIsNotAwaited) {
    RecordingPlatform platform;
    MainForm form{platform};
    platform.closeRequestsSucceed = false;
    playFirstEntryToItsEnd({"CloseFails",
                            kStarted,
                            [](RecordingPlatform& p) { p.windowsByPlayer[101] = 1010; },
                            {"close 1010"},
                            true},
                           platform, form);
    EXPECT_EQ(platform.endings, Strings{"close 1010"});
    EXPECT_TRUE(platform.awaits.empty());
}

PlayerIdentity handedOver() {
    PlayerIdentity launch;
    launch.file = "/lists/a.spc";
    return launch;
}

PlayerIdentity startedByName() {
    PlayerIdentity launch;
    launch.application = "org.example.Player";
    launch.file = "/lists/a.spc";
    return launch;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PlayerEnding,
    ::testing::Values(
        // Rule 1: of two windows with the entry's title, the entry's own player's, though the
        // user's own copy is in front.
        EndingCase{.name = "TitledWindowOfTheEntrysPlayerFirst",
                   .launched = kStarted,
                   .world =
                       [](RecordingPlatform& p) {
                           p.stackedWindows = {{"a.spc - WinSPC", 5}, {"a.spc - WinSPC", 6}};
                           p.windowOwners = {{5, kUsersOwn.process}, {6, kStarted.process}};
                       },
                   .endings = {"close 6"},
                   .movedOn = true},
        EndingCase{.name = "TitledWindowHighestWhenThePlayerIsUnknown",
                   .launched = {},
                   .world =
                       [](RecordingPlatform& p) {
                           p.stackedWindows = {{"a.spc - WinSPC", 5}, {"a.spc - WinSPC", 6}};
                           p.windowOwners = {{5, kUsersOwn.process}, {6, kStarted.process}};
                       },
                   .endings = {"close 5"},
                   .movedOn = true},
        // Rule 2: the started player's own window, whatever its title.
        EndingCase{.name = "WindowOfTheStartedPlayer",
                   .launched = kStarted,
                   .world = [](RecordingPlatform& p) { p.windowsByPlayer[101] = 1010; },
                   .endings = {"close 1010"},
                   .movedOn = true},
        // Rule 3: no window; the started player offers the control and is asked to quit.
        EndingCase{.name = "StartedPlayerWithoutWindowQuits",
                   .launched = kStarted,
                   .world = [](RecordingPlatform& p) { p.playersWithControl = {101}; },
                   .endings = {"quit 101"},
                   .movedOn = true},
        // Rule 4: neither window nor control: its processes are asked to end.
        EndingCase{.name = "StartedPlayerWithNeitherIsAskedToEnd",
                   .launched = kStarted,
                   .world = [](RecordingPlatform&) {},
                   .endings = {"terminate 101"},
                   .movedOn = true},
        // The desktop started the application by name: the player it found started after
        // the launch, so it is Velquist's to close.
        EndingCase{.name = "ApplicationStartedByNameIsClosed",
                   .launched = startedByName(),
                   .world =
                       [](RecordingPlatform& p) {
                           p.foundPlayers[0] = {{300, 8}, true};
                           p.windowsByPlayer[300] = 3000;
                       },
                   .endings = {"close 3000"},
                   .movedOn = true},
        // The file was handed to the user's own player: it is only asked to stop, its
        // window is never closed, it is never quit or asked to end (the endings are compared
        // whole, so any of those would show).
        EndingCase{.name = "UsersOwnPlayerIsOnlyStopped",
                   .launched = handedOver(),
                   .world =
                       [](RecordingPlatform& p) {
                           p.foundPlayers[0] = {kUsersOwn, false};
                           p.windowsByPlayer[kUsersOwn.process] = 9000;
                           p.playersWithControl = {kUsersOwn.process};
                       },
                   .endings = {"stop 900"},
                   .movedOn = true},
        // A launcher process that handed the file on and exited: the player found is the
        // user's own all the same.
        EndingCase{.name = "LauncherHandedTheFileToTheUsersOwnPlayer",
                   .launched = kStarted,
                   .world =
                       [](RecordingPlatform& p) {
                           p.foundPlayers[101] = {kUsersOwn, false};
                           p.windowsByPlayer[kUsersOwn.process] = 9000;
                           p.playersWithControl = {kUsersOwn.process};
                       },
                   .endings = {"stop 900"},
                   .movedOn = true},
        // The user's own player that offers no control is left alone; the list goes on (the
        // next file goes to the same player).
        EndingCase{.name = "UsersOwnPlayerWithoutControlIsLeftAlone",
                   .launched = handedOver(),
                   .world =
                       [](RecordingPlatform& p) {
                           p.foundPlayers[0] = {kUsersOwn, false};
                           p.windowsByPlayer[kUsersOwn.process] = 9000;
                       },
                   .endings = {},
                   .movedOn = true},
        // The process number now belongs to another program (another start time), so the
        // system finds no player: that program's window is not closed and nothing is asked of
        // it. The entry's own player is gone, and the list goes on.
        EndingCase{.name = "ReusedProcessNumberIsLeftAlone",
                   .launched = kStarted,
                   .world =
                       [](RecordingPlatform& p) {
                           p.foundPlayers[101] = {};
                           p.windowsByPlayer[101] = 1010;
                           p.playersWithControl = {101};
                       },
                   .endings = {},
                   .movedOn = true},
        // Rule 5: the player ended the file by itself, or the user closed it: nothing is
        // found, and the next entry starts all the same.
        EndingCase{.name = "GonePlayerLetsTheListGoOn",
                   .launched = handedOver(),
                   .world = [](RecordingPlatform&) {},
                   .endings = {},
                   .movedOn = true},
        // The launch told nothing to follow and no window carries the entry's title: there
        // never was a player, and the list stops there.
        EndingCase{.name = "NeverAPlayerToFollowStopsTheClock",
                   .launched = {},
                   .world = [](RecordingPlatform&) {},
                   .endings = {},
                   .movedOn = false}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// A system without the means for a request is never asked it (the fake would record the
// request all the same): the entry ends by the next rule that applies, as when the request
// could not be made.
struct MissingMeansCase {
    const char* name;
    PlayerIdentity launched;
    std::function<void(RecordingPlatform&)> world;
    std::set<Players::Capability> missing;
    Strings endings{};
    bool awaited = false; // the closing player was waited for before the next launch
};

class PlayerEndingWithoutMeans : public ::testing::TestWithParam<MissingMeansCase> {};

TEST_P(PlayerEndingWithoutMeans, AsksOnlyWhatTheSystemCanDo) {
    const MissingMeansCase& c = GetParam();
    RecordingPlatform platform;
    MainForm form{platform};
    platform.missingCapabilities = c.missing;
    playFirstEntryToItsEnd({c.name, c.launched, c.world}, platform, form);

    EXPECT_EQ(platform.endings, c.endings);
    // Every request made is logged, answered or not: none beyond the endings was made.
    Strings requests;
    for (const std::string& ending : c.endings) {
        if (ending.rfind("close ", 0) != 0) {
            requests.push_back(ending);
        }
    }
    EXPECT_EQ(platform.calls({"quit ", "stop ", "terminate "}), requests);
    EXPECT_EQ(platform.awaits.size(), c.awaited ? 1u : 0u);
    EXPECT_EQ(platform.launchedPaths(), (Strings{"/lists/a.spc", "/lists/b.spc"}));
}

using Capability = Players::Capability;

INSTANTIATE_TEST_SUITE_P(
    Rules, PlayerEndingWithoutMeans,
    ::testing::Values(
        MissingMeansCase{.name = "ClosedWindowNotAwaitedWithoutTheWait",
                         .launched = kStarted,
                         .world = [](RecordingPlatform& p) { p.windowsByPlayer[101] = 1010; },
                         .missing = {Capability::ClosingAwait},
                         .endings = {"close 1010"}},
        MissingMeansCase{
            .name = "ClosedWindowAwaitedWithTheWait",
            .launched = kStarted,
            .world = [](RecordingPlatform& p) { p.windowsByPlayer[101] = 1010; },
            .missing = {Capability::QuitRequest, Capability::StopRequest, Capability::EndRequest},
            .endings = {"close 1010"},
            .awaited = true},
        MissingMeansCase{.name = "NoQuitRequestAsksTheProcessesToEnd",
                         .launched = kStarted,
                         .world = [](RecordingPlatform& p) { p.playersWithControl = {101}; },
                         .missing = {Capability::QuitRequest},
                         .endings = {"terminate 101"}},
        MissingMeansCase{.name = "NoEndRequestStillQuits",
                         .launched = kStarted,
                         .world = [](RecordingPlatform& p) { p.playersWithControl = {101}; },
                         .missing = {Capability::EndRequest},
                         .endings = {"quit 101"}},
        MissingMeansCase{.name = "NeitherLeavesTheStartedPlayerAlone",
                         .launched = kStarted,
                         .world = [](RecordingPlatform& p) { p.playersWithControl = {101}; },
                         .missing = {Capability::QuitRequest, Capability::EndRequest}},
        MissingMeansCase{.name = "NoStopRequestLeavesTheUsersOwnAlone",
                         .launched = handedOver(),
                         .world =
                             [](RecordingPlatform& p) {
                                 p.foundPlayers[0] = {kUsersOwn, false};
                                 p.playersWithControl = {kUsersOwn.process};
                             },
                         .missing = {Capability::StopRequest}}),
    [](const ::testing::TestParamInfo<MissingMeansCase>& info) { return info.param.name; });

} // namespace
} // namespace velquist
