// Closing the player that was started for the entry when no window carries the entry's
// title: each case plays a two-entry list against the recording platform, where every
// launch starts a new player (process 101, 102, ...; its own window is that number times
// ten), and checks what came of it: the files opened, how each player was ended, which
// players were given back, and where the play position and the clock ended.

#include "core/paths.h"
#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;
using Processes = std::vector<std::uint64_t>;

struct PlayerCase {
    const char* name;
    std::string script; // actions, see runFormScript()
    bool titledWindows; // the players title their windows "<name> - WinSPC"
    bool ownWindows;    // the players show a window that the system can tie to them
    bool launchTellsPlayer;
    Strings opened;     // the files opened with the player
    Strings endings;    // each player closed, quit, stopped or asked to end
    Processes released; // the players given back
    std::int64_t entryIndex;
    bool clockOn;
};

// The two-entry list a.spc (2 s), b.spc (1 s) open, and the case's players.
class PlayerWindowFixture {
protected:
    RecordingPlatform platform;
    MainForm form{platform};

    void setUp(bool titledWindows, bool ownWindows, bool launchTellsPlayer) {
        form.Form_Load();
        platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
        platform.fileContents["/lists/list.spl"] = {true, "a.spc,002\r\nb.spc,001\r\n", {}};
        platform.dialogAnswers.push_back("/lists/list.spl");
        form.cmdOpen_Click();
        if (launchTellsPlayer) {
            for (std::uint64_t process = 101; process <= 105; ++process) {
                platform.startedPlayers.push_back({process, process * 7});
                if (ownWindows) {
                    platform.windowsByPlayer[process] = process * 10;
                }
            }
        }
        WindowId nextTitled = 1;
        platform.onLaunch = [this, titledWindows,
                             nextTitled](const RecordingPlatform::Launch& launch) mutable {
            if (titledWindows) {
                platform.windowsByTitle[fileNameOf(PathStyle::Posix, launch.path) + " - WinSPC"] =
                    nextTitled++;
            }
        };
        platform.log.clear();
    }
};

class PlayerWindow : public PlayerWindowFixture, public ::testing::TestWithParam<PlayerCase> {
protected:
    void SetUp() override {
        const PlayerCase& c = GetParam();
        setUp(c.titledWindows, c.ownWindows, c.launchTellsPlayer);
    }
};

TEST_P(PlayerWindow, ClosesOnlyTheEntrysOwnPlayer) {
    const PlayerCase& c = GetParam();
    runFormScript(form, platform, c.script);
    EXPECT_EQ(platform.launchedPaths(), c.opened);
    EXPECT_EQ(platform.endings, c.endings);
    EXPECT_EQ(platform.releasedProcesses(), c.released);
    EXPECT_EQ(form.state().txtSpcCount, c.entryIndex);
    EXPECT_EQ(form.state().clock.on(), c.clockOn);
    // Once stopped, the logic holds no player: every one it was told of was given back.
    if (!c.clockOn) {
        EXPECT_FALSE(form.state().player.known());
    }
}

const char* kA = "/lists/a.spc";
const char* kB = "/lists/b.spc";

INSTANTIATE_TEST_SUITE_P(
    Ticks, PlayerWindow,
    ::testing::Values(
        // The title rule comes first: the titled windows close, never the players' own.
        PlayerCase{.name = "TitledWindowFound",
                   .script = "play; tick 3",
                   .titledWindows = true,
                   .ownWindows = true,
                   .launchTellsPlayer = true,
                   .opened = {kA, kB},
                   .endings = {"close 1", "close 2"},
                   .released = {101, 102},
                   .entryIndex = 1,
                   .clockOn = false},
        PlayerCase{.name = "OnlyTheStartedPlayersWindowFound",
                   .script = "play; tick 3",
                   .titledWindows = false,
                   .ownWindows = true,
                   .launchTellsPlayer = true,
                   .opened = {kA, kB},
                   .endings = {"close 1010", "close 1020"},
                   .released = {101, 102},
                   .entryIndex = 1,
                   .clockOn = false},
        // A started player without a window that offers no control is asked to end.
        PlayerCase{.name = "NeitherWindowTerminatesTheStartedPlayer",
                   .script = "play; tick 2",
                   .titledWindows = false,
                   .ownWindows = false,
                   .launchTellsPlayer = true,
                   .opened = {kA, kB},
                   .endings = {"terminate 101"},
                   .released = {101},
                   .entryIndex = 1,
                   .clockOn = true},
        // A launch that does not say what it started leaves the title rule alone: nothing is
        // ended and the list stops there.
        PlayerCase{.name = "UnknownPlayerIsNeverSought",
                   .script = "play; tick 2",
                   .titledWindows = false,
                   .ownWindows = false,
                   .launchTellsPlayer = false,
                   .opened = {kA},
                   .endings = {},
                   .released = {},
                   .entryIndex = 0,
                   .clockOn = false},
        // Another name typed into the name box changes the title sought, not the player.
        PlayerCase{.name = "TypedNameStillClosesTheStartedPlayer",
                   .script = "play; name other.spc; tick 2",
                   .titledWindows = false,
                   .ownWindows = true,
                   .launchTellsPlayer = true,
                   .opened = {kA, kB},
                   .endings = {"close 1010"},
                   .released = {101},
                   .entryIndex = 1,
                   .clockOn = true},
        // Play pressed again: the first player is closed before the entry starts again, and
        // the second launch's player is the entry's player.
        PlayerCase{.name = "PlayAgainEndsThePlayingPlayerFirst",
                   .script = "play; tick; play; tick 2",
                   .titledWindows = false,
                   .ownWindows = true,
                   .launchTellsPlayer = true,
                   .opened = {kA, kA, kB},
                   .endings = {"close 1010", "close 1020"},
                   .released = {101, 102},
                   .entryIndex = 1,
                   .clockOn = true},
        // After the list's end, an earlier entry's player is never sought again.
        PlayerCase{.name = "PlayAfterTheEndFollowsOnlyTheNewPlayer",
                   .script = "play; tick 3; play; tick 2",
                   .titledWindows = false,
                   .ownWindows = true,
                   .launchTellsPlayer = true,
                   .opened = {kA, kB, kA, kB},
                   .endings = {"close 1010", "close 1020", "close 1030"},
                   .released = {101, 102, 103},
                   .entryIndex = 1,
                   .clockOn = true}),
    [](const ::testing::TestParamInfo<PlayerCase>& info) { return info.param.name; });

// The order matters here: a window titled for the entry may belong to a player the user
// started (or the system handed the file to), and the title rule is the one the user can see
// and steer through the name box. So the title is sought first, and the started player's own
// window only when no window has the title; when one has it, the player's window is not even
// looked for.
class PlayerWindowOrder : public PlayerWindowFixture, public ::testing::Test {};

TEST_F(PlayerWindowOrder, TheTitleIsSoughtBeforeTheStartedPlayersWindow) {
    setUp(/*titledWindows=*/false, /*ownWindows=*/true, /*launchTellsPlayer=*/true);
    runFormScript(form, platform, "play; tick 2");
    EXPECT_EQ(platform.calls({"find ", "locate "}),
              (Strings{"find a.spc - WinSPC", "locate player 101", "find player 101"}));
}

TEST_F(PlayerWindowOrder, AWindowWithTheTitleLeavesThePlayersWindowUnsought) {
    setUp(/*titledWindows=*/true, /*ownWindows=*/true, /*launchTellsPlayer=*/true);
    runFormScript(form, platform, "play; tick 2");
    EXPECT_EQ(platform.calls({"find ", "locate "}), Strings{"find a.spc - WinSPC"});
}

// A launch that does not say what it started: no player is looked for, only the title.
TEST_F(PlayerWindowOrder, ALaunchThatTellsNoPlayerSeeksOnlyTheTitle) {
    setUp(/*titledWindows=*/false, /*ownWindows=*/true, /*launchTellsPlayer=*/false);
    runFormScript(form, platform, "play; tick 2");
    EXPECT_EQ(platform.calls({"find ", "locate "}), Strings{"find a.spc - WinSPC"});
}

// A missing next file starts nothing: it is passed over, and the player of the entry before
// (its window still known to the system) is never sought or closed again.
TEST(PlayerWindowMissingFile, AnEarlierEntrysPlayerIsNotSought) {
    RecordingPlatform platform;
    MainForm form{platform};
    form.Form_Load();
    platform.ordinaryFiles = {"/lists/a.spc"};
    platform.fileContents["/lists/list.spl"] = {true, "a.spc,002\r\nb.spc,003\r\n", {}};
    platform.dialogAnswers.push_back("/lists/list.spl");
    form.cmdOpen_Click();
    platform.startedPlayers = {{101, 1}};
    platform.windowsByPlayer[101] = 1010;

    form.cmdPlay_Click();
    for (int i = 0; i < 2; ++i) {
        form.Timer1_Timer();
    }

    EXPECT_EQ(platform.launchedPaths(), Strings{"/lists/a.spc"});
    EXPECT_EQ(platform.endings, Strings{"close 1010"});
    EXPECT_EQ(platform.releasedProcesses(), Processes{101});
    EXPECT_TRUE(platform.messages.empty());
    // b.spc is passed over: nothing of it, nor of a.spc's player, is sought.
    EXPECT_EQ(platform.lookups, (Strings{"a.spc - WinSPC"}));
    EXPECT_EQ(form.state().txtSpcCount, 1);
    EXPECT_FALSE(form.state().clock.on());
    EXPECT_FALSE(form.state().player.known());
}

} // namespace
} // namespace velquist
