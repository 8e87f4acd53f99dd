// What the desktop's media controls are told of the playing entry, in each state of play.

#include "form/main_form.h"
#include "form/now_playing.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velquist {
namespace {

// One row of the table: the script runs right after the list is opened, and the platform's current
// directory is then set to `cwdAfterwards` before the playing entry is read, so a row can check
// that the told path does not follow a later change of directory.
struct NowPlayingCase {
    const char* name;
    std::string script; // after the list /lists/list.spl was opened, see runFormScript()
    NowPlaying expected;
    std::string cwdAfterwards = "/lists"; // "" for a current directory that cannot be read
};

class NowPlayingTable : public ::testing::TestWithParam<NowPlayingCase> {};

TEST_P(NowPlayingTable, TellsTheEntryThatPlays) {
    const NowPlayingCase& c = GetParam();
    RecordingPlatform platform;
    // Both entries exist as files. The expected path "/lists/sub/b.spc" shows that the entry's
    // backslash is read as a folder separator under the list's folder.
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/sub/b.spc"};
    // Each launch makes a window titled by the launched file's name, the text after the last '/',
    // with " - WinSPC" added. So "/lists/sub/b.spc" gives "b.spc - WinSPC". The form then finds a
    // player window for the entry it just started, and playing goes on from entry to entry.
    platform.onLaunch = [&platform](const RecordingPlatform::Launch& launch) {
        platform.windowsByTitle[launch.path.substr(launch.path.rfind('/') + 1) + " - WinSPC"] = 1;
    };
    MainForm form(platform);
    form.Form_Load();
    // Every row starts from the same list of two entries: "a.spc" with the time "002", 2 s, and
    // "sub\b.spc" with "090", 90 s. The row's own script follows after the ';', so an empty script
    // only opens the list.
    runFormScript(form, platform, "open /lists/list.spl a.spc,002|sub\\b.spc,090|;" + c.script);
    // This is set after the script, so the directory changes only once the entry has been started.
    platform.cwd = c.cwdAfterwards;
    // The whole NowPlaying is compared at once, so one changed field fails the row.
    EXPECT_EQ(nowPlaying(form.state()), c.expected);
}

// The clock stopped with entry `entry` current: nothing plays.
NowPlaying stoppedOn(std::int64_t entry) {
    // A default NowPlaying with only the entry set. Every other field keeps its default, and the
    // rows expect those defaults when nothing plays.
    NowPlaying stopped;
    stopped.entry = entry;
    return stopped;
}

// A worked row: in "SecondEntryCounting" the clock ticks 3 times. The first entry's 2 s are used
// up, so entry 1 is at 1 s of 90, and canGoPrevious is set there. "AfterTheLastEntry" runs out
// both entries' times, and stops on entry 1. A time of letters or an empty time leaves the length
// unknown, while "05\r" still gives 5.
INSTANTIATE_TEST_SUITE_P(
    States, NowPlayingTable,
    ::testing::Values(
        NowPlayingCase{.name = "BeforePlay", .script = "", .expected = stoppedOn(0)},
        NowPlayingCase{.name = "FirstEntryJustStarted",
                       .script = "play",
                       .expected = NowPlaying{.playing = true,
                                              .entry = 0,
                                              .name = "a.spc",
                                              .path = "/lists/a.spc",
                                              .position = 0,
                                              .length = 2}},
        NowPlayingCase{.name = "SecondEntryCounting",
                       .script = "play; tick 3",
                       .expected = NowPlaying{.playing = true,
                                              .canGoPrevious = true,
                                              .entry = 1,
                                              .name = "sub\\b.spc",
                                              .path = "/lists/sub/b.spc",
                                              .position = 1,
                                              .length = 90}},
        NowPlayingCase{.name = "ATimeOfLetters",
                       .script = "play; time 1a",
                       .expected = NowPlaying{.playing = true,
                                              .entry = 0,
                                              .name = "a.spc",
                                              .path = "/lists/a.spc",
                                              .position = 0,
                                              .length = std::nullopt}},
        NowPlayingCase{.name = "AnEmptyTime",
                       .script = "play; time ",
                       .expected = NowPlaying{.playing = true,
                                              .entry = 0,
                                              .name = "a.spc",
                                              .path = "/lists/a.spc",
                                              .position = 0,
                                              .length = std::nullopt}},
        // A two-digit time as hand-written lists have it, with its line end: the clock ends
        // the entry at 5 s, and the length says so.
        NowPlayingCase{.name = "ATwoDigitTimeWithItsLineEnd",
                       .script = "play; time 05\r",
                       .expected = NowPlaying{.playing = true,
                                              .entry = 0,
                                              .name = "a.spc",
                                              .path = "/lists/a.spc",
                                              .position = 0,
                                              .length = 5}},
        NowPlayingCase{.name = "Paused",
                       .script = "play; tick; pause",
                       .expected = NowPlaying{.playing = true,
                                              .paused = true,
                                              .entry = 0,
                                              .name = "a.spc",
                                              .path = "/lists/a.spc",
                                              .position = 1,
                                              .length = 2}},
        // The file that was started plays on, wherever the current directory goes.
        NowPlayingCase{.name = "NoCurrentDirectory",
                       .script = "play",
                       .expected = NowPlaying{.playing = true,
                                              .entry = 0,
                                              .name = "a.spc",
                                              .path = "/lists/a.spc",
                                              .position = 0,
                                              .length = 2},
                       .cwdAfterwards = ""},
        NowPlayingCase{.name = "ListOfAnotherFolderOpened",
                       .script = "play; open /other/more.spl c.spc,005|",
                       .expected = NowPlaying{.playing = true,
                                              .entry = 0,
                                              .name = "a.spc",
                                              .path = "/lists/a.spc",
                                              .position = 0,
                                              .length = 2},
                       .cwdAfterwards = "/other"},
        NowPlayingCase{.name = "AfterTheLastEntry",
                       .script = "play; tick 2; tick 90",
                       .expected = stoppedOn(1)},
        NowPlayingCase{.name = "Stopped", .script = "play; tick; stop", .expected = stoppedOn(0)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist
