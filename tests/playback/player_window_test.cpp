// Closing the player that was started for the entry when no window carries the entry's
// title: each case plays a two-entry list against the recording platform, where every
// launch starts a new player (process 101, 102, ...; its own window is that number times
// ten), and checks every call the logic made, in order.

#include "core/paths.h"
#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

struct PlayerCase {
    const char* name;
    std::string script; // actions, see runFormScript()
    bool titledWindows; // the players title their windows "<name> - WinSPC"
    bool ownWindows;    // the players show a window that the system can tie to them
    bool launchTellsPlayer;
    Strings expectedLog;
    std::int64_t entryIndex;
    bool clockOn;
};

class PlayerWindow : public ::testing::TestWithParam<PlayerCase> {
protected:
    RecordingPlatform platform;
    MainForm form{platform};

    void SetUp() override {
        const PlayerCase& c = GetParam();
        form.Form_Load();
        platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
        platform.fileContents["/lists/list.spl"] = {true, "a.spc,002\r\nb.spc,001\r\n", {}};
        platform.dialogAnswers.push_back("/lists/list.spl");
        form.cmdOpen_Click();
        if (c.launchTellsPlayer) {
            for (std::uint64_t process = 101; process <= 105; ++process) {
                platform.startedPlayers.push_back({process, process * 7});
                if (c.ownWindows) {
                    platform.windowsByPlayer[process] = process * 10;
                }
            }
        }
        WindowId nextTitled = 1;
        platform.onLaunch = [this, c, nextTitled](const RecordingPlatform::Launch& launch) mutable {
            if (c.titledWindows) {
                platform.windowsByTitle[fileNameOf(PathStyle::Posix, launch.path) + " - WinSPC"] =
                    nextTitled++;
            }
        };
        platform.log.clear();
    }
};

TEST_P(PlayerWindow, ClosesOnlyTheEntrysOwnPlayer) {
    const PlayerCase& c = GetParam();
    runFormScript(form, platform, c.script);
    EXPECT_EQ(platform.log, c.expectedLog);
    EXPECT_EQ(form.state().txtSpcCount, c.entryIndex);
    EXPECT_EQ(form.state().clockOn, c.clockOn);
    // Every player the logic was told of is given back exactly once by the end.
    if (!c.clockOn) {
        EXPECT_FALSE(form.state().player.known());
        std::vector<std::uint64_t> released;
        for (const auto& player : platform.releasedPlayers) {
            released.push_back(player.process);
        }
        std::vector<std::uint64_t> started;
        for (std::uint64_t process = 101; process < 101 + platform.launches.size(); ++process) {
            started.push_back(process);
        }
        EXPECT_EQ(released, c.launchTellsPlayer ? started : std::vector<std::uint64_t>{});
    }
}

const char* kOpenA = "open /lists/a.spc in /opt/velquist";
const char* kOpenB = "open /lists/b.spc in /opt/velquist";

INSTANTIATE_TEST_SUITE_P(
    Ticks, PlayerWindow,
    ::testing::Values(
        // The title rule comes first and is unchanged: the player's own window is not sought.
        PlayerCase{"TitledWindowFound",
                   "play; tick 3",
                   true,
                   true,
                   true,
                   {"lookup /lists/a.spc", kOpenA, "clock on", "find a.spc - WinSPC", "close 1",
                    "release player 101", "lookup /lists/b.spc", kOpenB, "clock on",
                    "find b.spc - WinSPC", "close 2", "release player 102", "clock off"},
                   1,
                   false},
        PlayerCase{"OnlyTheStartedPlayersWindowFound",
                   "play; tick 3",
                   false,
                   true,
                   true,
                   {"lookup /lists/a.spc", kOpenA, "clock on", "find a.spc - WinSPC",
                    "locate player 101", "find player 101", "close 1010", "release player 101",
                    "lookup /lists/b.spc", kOpenB, "clock on", "find b.spc - WinSPC",
                    "locate player 102", "find player 102", "close 1020", "release player 102",
                    "clock off"},
                   1,
                   false},
        // A started player without a window that offers no control is asked to end.
        PlayerCase{"NeitherWindowTerminatesTheStartedPlayer",
                   "play; tick 2",
                   false,
                   false,
                   true,
                   {"lookup /lists/a.spc", kOpenA, "clock on", "find a.spc - WinSPC",
                    "locate player 101", "find player 101", "quit 101", "terminate 101",
                    "release player 101", "lookup /lists/b.spc", kOpenB, "clock on"},
                   1,
                   true},
        // A launch that does not say what it started leaves the title rule alone.
        PlayerCase{"UnknownPlayerIsNeverSought",
                   "play; tick 2",
                   false,
                   false,
                   false,
                   {"lookup /lists/a.spc", kOpenA, "clock on", "find a.spc - WinSPC", "clock off"},
                   0,
                   false},
        // Another name typed into the name box changes the title sought, not the player.
        PlayerCase{"TypedNameStillClosesTheStartedPlayer",
                   "play; name other.spc; tick 2",
                   false,
                   true,
                   true,
                   {"lookup /lists/a.spc", kOpenA, "clock on", "find other.spc - WinSPC",
                    "locate player 101", "find player 101", "close 1010", "release player 101",
                    "lookup /lists/b.spc", kOpenB, "clock on"},
                   1,
                   true},
        // Play pressed again: the first player keeps playing and is never closed; the
        // second launch's player is the entry's player.
        PlayerCase{"PlayAgainClosesTheNewLaunchsPlayer",
                   "play; tick; play; tick 2",
                   false,
                   true,
                   true,
                   {"lookup /lists/a.spc", kOpenA, "clock on", "lookup /lists/a.spc", kOpenA,
                    "release player 101", "clock on", "find a.spc - WinSPC", "locate player 102",
                    "find player 102", "close 1020", "release player 102", "lookup /lists/b.spc",
                    kOpenB, "clock on"},
                   1,
                   true},
        // After the list's end, an earlier entry's player is never sought again.
        PlayerCase{"PlayAfterTheEndFollowsOnlyTheNewPlayer",
                   "play; tick 3; play; tick",
                   false,
                   true,
                   true,
                   {"lookup /lists/a.spc",
                    kOpenA,
                    "clock on",
                    "find a.spc - WinSPC",
                    "locate player 101",
                    "find player 101",
                    "close 1010",
                    "release player 101",
                    "lookup /lists/b.spc",
                    kOpenB,
                    "clock on",
                    "find b.spc - WinSPC",
                    "locate player 102",
                    "find player 102",
                    "close 1020",
                    "release player 102",
                    "clock off",
                    "lookup /lists/b.spc",
                    kOpenB,
                    "clock on",
                    "find b.spc - WinSPC",
                    "locate player 103",
                    "find player 103",
                    "close 1030",
                    "release player 103",
                    "clock off"},
                   1,
                   false}),
    [](const ::testing::TestParamInfo<PlayerCase>& info) { return info.param.name; });

// A missing next file starts nothing: when its time comes only its title is sought, never
// the player of the entry before.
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
    platform.log.clear();

    form.cmdPlay_Click();
    for (int i = 0; i < 3; ++i) {
        form.Timer1_Timer();
    }
    const Strings expected = {"lookup /lists/a.spc",
                              "open /lists/a.spc in /opt/velquist",
                              "clock on",
                              "find a.spc - WinSPC",
                              "locate player 101",
                              "find player 101",
                              "close 1010",
                              "release player 101",
                              "lookup /lists/b.spc",
                              "message The file in the text box does not exist.",
                              "find b.spc - WinSPC",
                              "clock off"};
    EXPECT_EQ(platform.log, expected);
}

} // namespace
} // namespace velquist
