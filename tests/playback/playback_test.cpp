// Playing a list against the recording platform: each case opens a list, runs a script of
// user actions and clock ticks, and checks what came of it: the files opened with the SPC
// player, the player windows asked to close, the messages shown, and where the play position
// and the clock ended.

#include "core/paths.h"
#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;
using Windows = std::vector<WindowId>;

// A stand-in for the SPC player: opening a file shows a window titled with the file's name
// and " - WinSPC" (windows 1, 2, ... in order); a close request closes it.
struct FakePlayer {
    RecordingPlatform& platform;
    bool showsWindow = true;
    WindowId nextId = 1;

    void attach() {
        platform.onLaunch = [this](const RecordingPlatform::Launch& launch) {
            if (showsWindow) {
                platform.windowsByTitle[fileNameOf(PathStyle::Posix, launch.path) + " - WinSPC"] =
                    nextId++;
            }
        };
    }
};

struct PlayCase {
    const char* name;
    std::string list = "";         // the list opened first, as /lists/list.spl ("" for none)
    std::set<std::string> files{}; // files that exist
    // Windows open before the script runs, by title (numbered from 50, apart from the
    // player's).
    std::map<std::string, WindowId> otherWindows{};
    bool playerShowsWindow = true;
    bool closeRequestsSucceed = true;
    std::string script = "";     // actions, see runFormScript()
    Strings opened{};            // the files opened with the player after the list was opened
    Windows closed{};            // the windows asked to close
    Strings messages{};          // the messages shown
    std::int64_t entryIndex = 0; // txtSpcCount afterwards
    bool clockOn = false;        // the clock afterwards
};

class Playback : public ::testing::TestWithParam<PlayCase> {
protected:
    RecordingPlatform platform;
    FakePlayer player{platform};
    MainForm form{platform};

    void SetUp() override {
        platform.cwd = "/elsewhere";
        player.attach();
        form.Form_Load();
    }

    void openList(const std::string& path, const std::string& text) {
        platform.fileContents[path] = {true, text, {}};
        platform.dialogAnswers.push_back(path);
        form.cmdOpen_Click();
    }
};

TEST_P(Playback, RunsTheScript) {
    const PlayCase& c = GetParam();
    platform.ordinaryFiles = c.files;
    player.showsWindow = c.playerShowsWindow;
    platform.closeRequestsSucceed = c.closeRequestsSucceed;
    platform.windowsByTitle = c.otherWindows;
    if (!c.list.empty()) {
        openList("/lists/list.spl", c.list);
    }

    runFormScript(form, platform, c.script);

    EXPECT_EQ(platform.launchedPaths(), c.opened);
    for (const auto& launch : platform.launches) {
        EXPECT_EQ(launch.workingDirectory, "/opt/velquist") << launch.path;
    }
    EXPECT_EQ(platform.closeRequests, c.closed);
    EXPECT_EQ(platform.messageTexts(), c.messages);
    EXPECT_EQ(form.state().txtSpcCount, c.entryIndex);
    EXPECT_EQ(form.state().clock.on(), c.clockOn);
    EXPECT_EQ(platform.clockRunning, c.clockOn);
}

const std::string kTwoEntries = "a.spc,002\r\nb.spc,001\r\n";
const std::set<std::string> kBothFiles = {"/lists/a.spc", "/lists/b.spc"};
const char* kA = "/lists/a.spc";
const char* kB = "/lists/b.spc";
const char* kMissing = "The file in the text box does not exist.";

INSTANTIATE_TEST_SUITE_P(
    Scripts, Playback,
    ::testing::Values(
        PlayCase{.name = "TwoEntriesPlayToTheEnd",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "play; tick 3",
                 .opened = {kA, kB},
                 .closed = {1, 2},
                 .messages = {},
                 .entryIndex = 1,
                 .clockOn = false},
        PlayCase{.name = "NothingHappensBeforeTheTime",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "play; tick",
                 .opened = {kA},
                 .closed = {},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = true},
        PlayCase{.name = "PlayAfterTheEndStartsTheListAgain",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "play; tick 3; play; tick",
                 .opened = {kA, kB, kA},
                 .closed = {1, 2},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = true},
        // A list opened after the end: Play starts its first entry, not the list before it.
        PlayCase{.name = "PlayAfterTheEndStartsTheListOpenedSince",
                 .list = kTwoEntries,
                 .files = {"/lists/a.spc", "/lists/b.spc", "/other/c.spc"},
                 .script = "play; tick 3; open /other/two.spl c.spc,001|; play",
                 .opened = {kA, kB, "/other/c.spc"},
                 .closed = {1, 2},
                 .messages = {},
                 .entryIndex = 2,
                 .clockOn = true},
        // After Stop, Play starts the entry that was stopped.
        PlayCase{.name = "PlayAfterStopStartsTheStoppedEntry",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "play; tick 2; stop; play",
                 .opened = {kA, kB, kB},
                 .closed = {1, 2},
                 .messages = {},
                 .entryIndex = 1,
                 .clockOn = true},
        PlayCase{.name = "WindowNotFoundStopsOnTheCurrentEntry",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .playerShowsWindow = false,
                 .script = "play; tick 2",
                 .opened = {kA},
                 .closed = {},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = false},
        // Asked for by the listener (Next), the failure is told in a box; at the clock's end
        // of an entry, only in the window's notes.
        PlayCase{.name = "FailedCloseRequestIsToldAndPlayGoesOn",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .closeRequestsSucceed = false,
                 .script = "play; tick; next",
                 .opened = {kA, kB},
                 .closed = {1},
                 .messages = {"Error posting message."},
                 .entryIndex = 1,
                 .clockOn = true},
        // The last entry's file is missing: it is passed over, and the list ends.
        PlayCase{.name = "MissingLastFileEndsTheList",
                 .list = "a.spc,002\r\nb.spc,003\r\n",
                 .files = {"/lists/a.spc"},
                 .script = "play; tick 2",
                 .opened = {kA},
                 .closed = {1},
                 .messages = {},
                 .entryIndex = 1,
                 .clockOn = false},
        PlayCase{.name = "EditedTimeBoxIsWhatCounts",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "play; time 005; tick 4",
                 .opened = {kA},
                 .closed = {},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = true},
        PlayCase{.name = "EditedTimeBoxEndsTheEntryAtItsTime",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "play; tick; time 4; tick 3",
                 .opened = {kA, kB},
                 .closed = {1},
                 .messages = {},
                 .entryIndex = 1,
                 .clockOn = true},
        // The window closed is the one titled with the typed name, not the player's.
        PlayCase{.name = "EditedNameBoxChangesTheTitleSought",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .otherWindows = {{"other.spc - WinSPC", 50}},
                 .script = "play; name other.spc; tick 2",
                 .opened = {kA, kB},
                 .closed = {50},
                 .messages = {},
                 .entryIndex = 1,
                 .clockOn = true},
        // Without a window of the typed name, nothing is closed and the list stops there.
        PlayCase{.name = "EditedNameBoxWithoutItsWindowStops",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "play; name other.spc; tick 2",
                 .opened = {kA},
                 .closed = {},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = false},
        PlayCase{.name = "PlayDuringPlayRestartsTheCount",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "play; tick; play; tick",
                 .opened = {kA, kA},
                 .closed = {1},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = true},
        // The media controls' Play (Next and Stop are in steering_test.cpp).
        PlayCase{.name = "MediaPlayStartsOnlyWhenStopped",
                 .list = kTwoEntries,
                 .files = kBothFiles,
                 .script = "resume; tick; resume; tick",
                 .opened = {kA, kB},
                 .closed = {1},
                 .messages = {},
                 .entryIndex = 1,
                 .clockOn = true},
        PlayCase{.name = "PlayBeforeAnyList",
                 .list = "",
                 .files = {},
                 .script = "play",
                 .opened = {},
                 .closed = {},
                 .messages = {kMissing},
                 .entryIndex = 0,
                 .clockOn = false},
        // A list opened from another folder during play: the first list's entries are still
        // found in its folder, the second's in its own.
        PlayCase{.name = "SecondListOpenedDuringPlay",
                 .list = kTwoEntries,
                 .files = {"/lists/a.spc", "/lists/b.spc", "/other/b.spc", "/other/c.spc"},
                 .script = "play; tick; open /other/two.spl c.spc,001|; tick; tick; tick",
                 .opened = {kA, kB, "/other/c.spc"},
                 .closed = {1, 2, 3},
                 .messages = {},
                 .entryIndex = 2,
                 .clockOn = false},
        PlayCase{.name = "ThreeCharacterTimesUnder100EndTheirEntry",
                 .list = "a.spc,090\r\n",
                 .files = {"/lists/a.spc"},
                 .script = "play; tick 89",
                 .opened = {kA},
                 .closed = {},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = true},
        // The name's backslash is a folder in the path opened; the title sought is the name
        // as the list gives it.
        PlayCase{.name = "BackslashesInNamesAreFolders",
                 .list = "sub\\a.spc,001\r\n",
                 .files = {"/lists/sub/a.spc"},
                 .otherWindows = {{"sub\\a.spc - WinSPC", 50}},
                 .script = "play; tick",
                 .opened = {"/lists/sub/a.spc"},
                 .closed = {50},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = false},
        PlayCase{.name = "OnlySpcFilesAreOpened",
                 .list = "run.sh,001\r\n",
                 .files = {"/lists/run.sh"},
                 .script = "play",
                 .opened = {},
                 .closed = {},
                 .messages = {"run.sh is not an SPC file."},
                 .entryIndex = 0,
                 .clockOn = false},
        PlayCase{.name = "ExtensionCaseDoesNotMatter",
                 .list = "A.SPC,001\r\n",
                 .files = {"/lists/A.SPC"},
                 .script = "play",
                 .opened = {"/lists/A.SPC"},
                 .closed = {},
                 .messages = {},
                 .entryIndex = 0,
                 .clockOn = true},
        PlayCase{.name = "ASpcInsideTheNameIsNotEnough",
                 .list = "a.spc.desktop,001\r\n",
                 .files = {"/lists/a.spc.desktop"},
                 .script = "play",
                 .opened = {},
                 .closed = {},
                 .messages = {"a.spc.desktop is not an SPC file."},
                 .entryIndex = 0,
                 .clockOn = false}),
    [](const auto& info) { return std::string(info.param.name); });

// A loaded window whose list /lists/x.spl is open, with the given files present and a
// player that shows its window for each file it opens.
struct OpenedList {
    RecordingPlatform platform;
    FakePlayer player{platform};
    MainForm form{platform};

    OpenedList(const std::string& list, std::set<std::string> files) {
        platform.cwd = "/lists";
        platform.ordinaryFiles = std::move(files);
        player.attach();
        form.Form_Load();
        platform.dialogAnswers.push_back("/lists/x.spl");
        platform.fileContents["/lists/x.spl"] = {true, list, {}};
        form.cmdOpen_Click();
    }
};

// The 90th tick of "090" ends the entry (as text it never would).
TEST(PlaybackTimes, ThreeCharacterTimeUnder100EndsOnItsSecond) {
    OpenedList opened("a.spc,090\r\n", {"/lists/a.spc"});
    opened.form.cmdPlay_Click();
    for (int i = 0; i < 89; ++i) {
        opened.form.Timer1_Timer();
    }
    EXPECT_TRUE(opened.platform.closeRequests.empty());
    opened.form.Timer1_Timer();
    EXPECT_EQ(opened.platform.closeRequests, std::vector<WindowId>{1});
    EXPECT_FALSE(opened.form.state().clock.on());
}

TEST(PlaybackStart, AFailedLaunchIsToldAndChangesNothing) {
    OpenedList opened("a.spc,120\r\n", {"/lists/a.spc"});
    auto& [platform, player, form] = opened;
    form.state().txtSpcTimer = 7;
    platform.launchResult = {false, "no application is registered for SPC files.", {}};

    form.cmdPlay_Click();

    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].text, "No program could be started to play a.spc: no "
                                         "application is registered for SPC files.");
    EXPECT_EQ(platform.messages[0].style, MessageStyle::Warning);
    EXPECT_FALSE(form.state().clock.on());
    EXPECT_TRUE(platform.clockSwitches.empty());
    EXPECT_EQ(form.state().txtSpcTimer, 7);
    // The boxes already show the entry.
    EXPECT_EQ(form.state().cmbSpc.currentText, "a.spc");
    EXPECT_EQ(form.state().cmbTime.currentText, "120");
}

TEST(PlaybackStart, TheListItemNotTheTypedNameIsOpened) {
    OpenedList opened("a.spc,120\r\n", {"/lists/a.spc", "/lists/typed.spc"});
    opened.form.state().cmbSpc.currentText = "typed.spc";

    opened.form.cmdPlay_Click();

    ASSERT_EQ(opened.platform.launches.size(), 1U);
    EXPECT_EQ(opened.platform.launches[0].path, "/lists/a.spc");
    EXPECT_EQ(opened.form.state().cmbSpc.currentText, "a.spc");
}

TEST(PlaybackStart, WindowsPathsJoinWithABackslash) {
    RecordingPlatform platform;
    platform.style = PathStyle::Windows;
    platform.cwd = "C:\\";
    platform.folderOfProgram = "C:\\Program Files\\Velquist";
    platform.ordinaryFiles = {"C:\\\\sub\\a.spc"};
    MainForm form{platform};
    form.Form_Load();
    platform.dialogAnswers.push_back("C:\\x.spl");
    platform.fileContents["C:\\x.spl"] = {true, "sub\\a.spc,120\r\n", {}};
    form.cmdOpen_Click();
    EXPECT_EQ(platform.cwd, "C:\\");

    form.cmdPlay_Click();

    ASSERT_EQ(platform.launches.size(), 1U);
    EXPECT_EQ(platform.launches[0].path, "C:\\\\sub\\a.spc");
    EXPECT_EQ(platform.launches[0].workingDirectory, "C:\\Program Files\\Velquist");
}

// The list's folder is removed after Open, so the current directory can no longer be read:
// the entry is a missing file, sought where its list was, and never the file of the same name
// under the root.
class PlaybackWithoutCurrentDirectory : public ::testing::TestWithParam<PathStyle> {};

TEST_P(PlaybackWithoutCurrentDirectory, TheEntryIsAMissingFile) {
    const bool windows = GetParam() == PathStyle::Windows;
    const std::string list = windows ? "C:\\music\\x.spl" : "/music/x.spl";
    RecordingPlatform platform;
    platform.style = GetParam();
    // Under the root of either kind of path, so a lookup that falls back to it finds them.
    platform.ordinaryFiles = {"/song.spc", "\\song.spc", "/etc/passwd", "\\etc\\passwd"};
    MainForm form{platform};
    form.Form_Load();
    platform.dialogAnswers.push_back(list);
    platform.fileContents[list] = {true, "song.spc,120\r\netc\\passwd,120\r\n", {}};
    form.cmdOpen_Click();
    ASSERT_EQ(form.state().cmbSpc.count(), 2U);
    platform.cwd.clear(); // what the backends give when the current directory is gone

    for (int entry = 0; entry < 2; ++entry) {
        form.state().txtSpcCount = entry;
        form.cmdPlay_Click();
    }

    ASSERT_EQ(platform.messages.size(), 2U);
    for (const auto& message : platform.messages) {
        EXPECT_EQ(message.text, "The file in the text box does not exist.");
        EXPECT_EQ(message.style, MessageStyle::Warning);
    }
    const Strings sought =
        windows ? Strings{"lookup C:\\music\\song.spc", "lookup C:\\music\\etc\\passwd"}
                : Strings{"lookup /music/song.spc", "lookup /music/etc/passwd"};
    EXPECT_EQ(platform.calls({"lookup "}), sought);
    EXPECT_TRUE(platform.launches.empty());
    EXPECT_FALSE(form.state().clock.on());
    EXPECT_TRUE(platform.clockSwitches.empty());
}

INSTANTIATE_TEST_SUITE_P(PathStyles, PlaybackWithoutCurrentDirectory,
                         ::testing::Values(PathStyle::Posix, PathStyle::Windows),
                         [](const auto& info) {
                             return std::string(info.param == PathStyle::Posix ? "Posix"
                                                                               : "Windows");
                         });

// A tick that arrives while a message box is open runs like any other: here the listener's
// Play finds the playing entry's file gone, and while its box is up the entry's time comes.
TEST(PlaybackTicks, ATickDuringAMessageBoxRunsLikeAnyOther) {
    OpenedList opened("a.spc,002\r\nb.spc,003\r\n", {"/lists/a.spc", "/lists/b.spc"});
    auto& [platform, player, form] = opened;
    form.cmdPlay_Click();
    platform.ordinaryFiles.erase("/lists/a.spc");
    platform.whileMessageShown = [&form = form](const RecordingPlatform::Message&) {
        form.Timer1_Timer();
        form.Timer1_Timer();
    };

    form.cmdPlay_Click(); // a.spc is missing now: its message box takes the ticks

    EXPECT_EQ(platform.messageTexts(), std::vector<std::string>{kMissing});
    // The nested ticks reached a's time: it was closed and b started.
    EXPECT_EQ(platform.launchedPaths(), (std::vector<std::string>{kA, kB}));
    EXPECT_EQ(form.state().txtSpcCount, 1);
    EXPECT_EQ(form.state().cmbSpc.currentText, "b.spc");
    EXPECT_TRUE(form.state().clock.on());
}

struct TimeCase {
    const char* timeBox; // the time box's text
    std::int64_t second; // the second the tick reaches
    bool ends = false;   // whether the tick ends the entry
};

class TimeComparison : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeComparison, EndsTheEntryOnlyOnItsSecond) {
    OpenedList opened("a.spc,120\r\n", {"/lists/a.spc"});
    auto& [platform, player, form] = opened;
    form.cmdPlay_Click();
    form.state().cmbTime.currentText = GetParam().timeBox;
    form.state().txtSpcTimer = GetParam().second - 1;

    form.Timer1_Timer();

    EXPECT_EQ(!platform.lookups.empty(), GetParam().ends) << '"' << GetParam().timeBox << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TimeComparison,
    ::testing::Values(TimeCase{.timeBox = "120", .second = 120, .ends = true},
                      TimeCase{.timeBox = "090", .second = 90, .ends = true},
                      TimeCase{.timeBox = " 90", .second = 90, .ends = true},
                      TimeCase{.timeBox = "90\r", .second = 90, .ends = true},
                      TimeCase{.timeBox = "\t7\r\n", .second = 7, .ends = true},
                      TimeCase{.timeBox = "007", .second = 7, .ends = true},
                      TimeCase{.timeBox = "120", .second = 119, .ends = false},
                      TimeCase{.timeBox = "120", .second = 12, .ends = false},
                      TimeCase{.timeBox = "1 2", .second = 12, .ends = false},
                      TimeCase{.timeBox = "+5", .second = 5, .ends = false},
                      TimeCase{.timeBox = "-1", .second = 1, .ends = false},
                      TimeCase{.timeBox = "5s", .second = 5, .ends = false},
                      TimeCase{.timeBox = "", .second = 1, .ends = false},
                      TimeCase{.timeBox = "   ", .second = 1, .ends = false},
                      TimeCase{.timeBox = "\xD9\xA5", .second = 5, .ends = false},
                      TimeCase{
                          .timeBox = "000000000000000000000000000001", .second = 1, .ends = true},
                      TimeCase{.timeBox = "99999999999999999999999", .second = 1, .ends = false}));

} // namespace
} // namespace velquist
