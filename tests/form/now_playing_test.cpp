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
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/sub/b.spc"};
    platform.onLaunch = [&platform](const RecordingPlatform::Launch& launch) {
        platform.windowsByTitle[launch.path.substr(launch.path.rfind('/') + 1) + " - WinSPC"] = 1;
    };
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/list.spl a.spc,002|sub\\b.spc,090|;" + c.script);
    platform.cwd = c.cwdAfterwards;
    EXPECT_EQ(nowPlaying(form.state()), c.expected);
}

NowPlaying playing(std::int64_t entry, const std::string& name, const std::string& path,
                   std::int64_t position, std::optional<std::int64_t> length) {
    return {true, entry, name, path, position, length};
}

INSTANTIATE_TEST_SUITE_P(
    States, NowPlayingTable,
    ::testing::Values(
        NowPlayingCase{"BeforePlay", "", {false, 0, {}, {}, 0, {}}},
        NowPlayingCase{"FirstEntryJustStarted", "play", playing(0, "a.spc", "/lists/a.spc", 0, 2)},
        NowPlayingCase{"SecondEntryCounting", "play; tick 3",
                       playing(1, "sub\\b.spc", "/lists/sub/b.spc", 1, 90)},
        NowPlayingCase{"ATimeOfLetters", "play; time 1a",
                       playing(0, "a.spc", "/lists/a.spc", 0, {})},
        NowPlayingCase{"AnEmptyTime", "play; time ", playing(0, "a.spc", "/lists/a.spc", 0, {})},
        // The file that was started plays on, wherever the current directory goes.
        NowPlayingCase{"NoCurrentDirectory", "play", playing(0, "a.spc", "/lists/a.spc", 0, 2), ""},
        NowPlayingCase{"ListOfAnotherFolderOpened", "play; open /other/more.spl c.spc,005|",
                       playing(0, "a.spc", "/lists/a.spc", 0, 2), "/other"},
        NowPlayingCase{"AfterTheLastEntry", "play; tick 2; tick 90", {false, 1, {}, {}, 0, {}}},
        NowPlayingCase{"Stopped", "play; tick; stop", {false, 0, {}, {}, 0, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist
