// The end fade against the recording platform: each case plays a list whose files ask for
// fades, runs a script of clock ticks and user actions, and checks the fades asked of the
// system (their length and the time left to silence at each tick) and how the volume was put
// back, together with what ended and what started.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

// An SPC file whose text ID666 tag asks for a fade of `fade` (five digits, in ms); no tag at
// all when `fade` is empty.
std::string spcFile(const std::string& fade) {
    std::string file(0x10200, '\0');
    const std::string signature = "SNES-SPC700 Sound File Data v0.30";
    std::copy(signature.begin(), signature.end(), file.begin());
    file[0x21] = 26;
    file[0x22] = 26;
    file[0x23] = fade.empty() ? 27 : 26;
    file[0x24] = 30;
    if (!fade.empty()) {
        file.replace(0xA9, 3, "060");
        file.replace(0xAC, 5, fade);
    }
    return file;
}

// What the launches of the entries tell: the processes 101, 102, ... started by Velquist,
// each showing a window titled "<file> - WinSPC" (windows 1, 2, ...).
void playersShowWindows(RecordingPlatform& platform) {
    for (std::uint64_t process = 101; process < 110; ++process) {
        platform.startedPlayers.push_back({process, 7});
    }
    platform.onLaunch = [&platform](const RecordingPlatform::Launch& launch) {
        const std::string name = launch.path.substr(launch.path.rfind('/') + 1);
        platform.windowsByTitle[name + " - WinSPC"] = platform.launches.size();
    };
}

// The user's own player, 900, which is handed every file: no window, and its control stops it
// (when `hasControl`).
std::function<void(RecordingPlatform&)> usersOwnPlayer(bool hasControl) {
    return [hasControl](RecordingPlatform& platform) {
        PlayerIdentity handed;
        handed.file = "handed";
        platform.launchResult.player = handed;
        platform.foundPlayers[0] = EntryPlayer{{900, 3}, false};
        if (hasControl) {
            platform.playersWithControl.insert(900);
        }
    };
}

struct FadeCase {
    const char* name;
    std::string list;                         // entries, each "|" a line end
    std::map<std::string, std::string> fades; // the fade field of each file; "" for no tag
    std::string script;                       // see runFormScript()
    Strings soundChanges;                     // fades and restores, in order
    Strings endings;                          // the players closed, quit or stopped
    std::size_t launches = 0;                 // files opened with the player
    std::function<void(RecordingPlatform&)> world = playersShowWindows;
    bool endFades = true;
};

void PrintTo(const FadeCase& c, std::ostream* out) {
    *out << c.name;
}

class EndFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(EndFade, FollowsTheClockAndTheTimeBox) {
    const FadeCase& c = GetParam();
    RecordingPlatform platform;
    MainForm form{platform};
    form.Form_Load();
    form.state().endFades = c.endFades;
    for (const auto& [name, fade] : c.fades) {
        platform.ordinaryFiles.insert("/lists/" + name);
        platform.fileContents["/lists/" + name] = {true, spcFile(fade), {}};
    }
    c.world(platform);

    runFormScript(form, platform, "open /lists/list.spl " + c.list + ";" + c.script);

    EXPECT_EQ(platform.soundChanges, c.soundChanges);
    EXPECT_EQ(platform.endings, c.endings);
    EXPECT_EQ(platform.launches.size(), c.launches);
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, EndFade,
    ::testing::Values(
        // Two seconds of fade in a five-second entry: asked for at the tick before it begins,
        // followed at each tick, and the closing player kept silent.
        FadeCase{.name = "ShorterThanTheEntry",
                 .list = "a.spc,005|b.spc,009",
                 .fades = {{"a.spc", "02000"}, {"b.spc", "00000"}},
                 .script = "play; tick 5",
                 .soundChanges = {"fade 101 2000/3000", "fade 101 2000/2000", "fade 101 2000/1000",
                                  "restore 101 after-close"},
                 .endings = {"close 1"},
                 .launches = 2},
        // A fade that does not fall on a whole second begins between two ticks.
        FadeCase{.name = "BeginsBetweenTicks",
                 .list = "a.spc,005",
                 .fades = {{"a.spc", "02500"}},
                 .script = "play; tick 5",
                 .soundChanges = {"fade 101 2500/3000", "fade 101 2500/2000", "fade 101 2500/1000",
                                  "restore 101 after-close"},
                 .endings = {"close 1"},
                 .launches = 1},
        // Longer than the entry less one second: shortened, so the first second is full.
        FadeCase{
            .name = "LongerThanTheEntry",
            .list = "a.spc,003",
            .fades = {{"a.spc", "09000"}},
            .script = "play; tick 3",
            .soundChanges = {"fade 101 2000/2000", "fade 101 2000/1000", "restore 101 after-close"},
            .endings = {"close 1"},
            .launches = 1},
        FadeCase{.name = "OneSecondEntryHasNone",
                 .list = "a.spc,001",
                 .fades = {{"a.spc", "09000"}},
                 .script = "play; tick 1",
                 .soundChanges = {},
                 .endings = {"close 1"},
                 .launches = 1},
        FadeCase{.name = "FadeZero",
                 .list = "a.spc,003",
                 .fades = {{"a.spc", "00000"}},
                 .script = "play; tick 3",
                 .soundChanges = {},
                 .endings = {"close 1"},
                 .launches = 1},
        FadeCase{.name = "NoTag",
                 .list = "a.spc,003",
                 .fades = {{"a.spc", ""}},
                 .script = "play; tick 3",
                 .soundChanges = {},
                 .endings = {"close 1"},
                 .launches = 1},
        FadeCase{.name = "FadesOff",
                 .list = "a.spc,003",
                 .fades = {{"a.spc", "02000"}},
                 .script = "play; tick 3",
                 .soundChanges = {},
                 .endings = {"close 1"},
                 .launches = 1,
                 .world = playersShowWindows,
                 .endFades = false},
        // The time box moved on before the fade: it begins before the new time.
        FadeCase{.name = "TimeChangedBeforeTheFade",
                 .list = "a.spc,005",
                 .fades = {{"a.spc", "02000"}},
                 .script = "play; tick 1; time 007; tick 6",
                 .soundChanges = {"fade 101 2000/3000", "fade 101 2000/2000", "fade 101 2000/1000",
                                  "restore 101 after-close"},
                 .endings = {"close 1"},
                 .launches = 1},
        // Moved on during the fade: the volume comes back, and the fade moves with the time.
        FadeCase{.name = "TimeChangedDuringTheFade",
                 .list = "a.spc,005",
                 .fades = {{"a.spc", "02000"}},
                 .script = "play; tick 3; time 008; tick 5",
                 .soundChanges = {"fade 101 2000/3000", "fade 101 2000/2000", "restore 101 at-once",
                                  "fade 101 2000/3000", "fade 101 2000/2000", "fade 101 2000/1000",
                                  "restore 101 after-close"},
                 .endings = {"close 1"},
                 .launches = 1},
        // A time that never comes, typed during the fade: the player plays on, at full volume.
        FadeCase{
            .name = "TimeThatNeverComes",
            .list = "a.spc,005",
            .fades = {{"a.spc", "02000"}},
            .script = "play; tick 3; time 002; tick 4",
            .soundChanges = {"fade 101 2000/3000", "fade 101 2000/2000", "restore 101 at-once"},
            .endings = {},
            .launches = 1},
        FadeCase{.name = "TimeNotANumber",
                 .list = "a.spc,005",
                 .fades = {{"a.spc", "02000"}},
                 .script = "play; tick 2; time 5s; tick 4",
                 .soundChanges = {"fade 101 2000/3000", "restore 101 at-once"},
                 .endings = {},
                 .launches = 1},
        // "Play" during a fade: the first player is ended as at its time, silent as it closes,
        // and the new one fades in its turn.
        FadeCase{.name = "PlayDuringTheFade",
                 .list = "a.spc,004",
                 .fades = {{"a.spc", "02000"}},
                 .script = "play; tick 2; play; tick 4",
                 .soundChanges = {"fade 101 2000/3000", "fade 101 2000/2000",
                                  "restore 101 after-close", "fade 102 2000/3000",
                                  "fade 102 2000/2000", "fade 102 2000/1000",
                                  "restore 102 after-close"},
                 .endings = {"close 1", "close 2"},
                 .launches = 2},
        // The desktop's Stop and Next during a fade end the player as its time would.
        FadeCase{
            .name = "StopDuringTheFade",
            .list = "a.spc,005|b.spc,005",
            .fades = {{"a.spc", "02000"}, {"b.spc", "02000"}},
            .script = "play; tick 3; stop",
            .soundChanges = {"fade 101 2000/3000", "fade 101 2000/2000", "restore 101 after-close"},
            .endings = {"close 1"},
            .launches = 1},
        FadeCase{.name = "NextDuringTheFade",
                 .list = "a.spc,005|b.spc,003",
                 .fades = {{"a.spc", "02000"}, {"b.spc", "00000"}},
                 .script = "play; tick 2; next; tick 3",
                 .soundChanges = {"fade 101 2000/3000", "restore 101 after-close"},
                 .endings = {"close 1", "close 2"},
                 .launches = 2},
        // The user's own player, handed the file: stopped at silence, then its volume back.
        FadeCase{.name = "UsersOwnPlayerStopped",
                 .list = "a.spc,003|b.spc,009",
                 .fades = {{"a.spc", "02000"}, {"b.spc", "00000"}},
                 .script = "play; tick 3",
                 .soundChanges = {"fade 0 2000/2000", "fade 0 2000/1000", "restore 0 after-stop"},
                 .endings = {"stop 900"},
                 .launches = 2,
                 .world = usersOwnPlayer(true)},
        // One it cannot stop plays on: its volume comes back at once, and the list goes on
        // (the next file goes to that same player).
        FadeCase{.name = "UsersOwnPlayerNotStopped",
                 .list = "a.spc,003|b.spc,009",
                 .fades = {{"a.spc", "02000"}, {"b.spc", "00000"}},
                 .script = "play; tick 3",
                 .soundChanges = {"fade 0 2000/2000", "fade 0 2000/1000", "restore 0 at-once"},
                 .endings = {},
                 .launches = 2,
                 .world = usersOwnPlayer(false)}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return info.param.name; });

// A launch that tells nothing to follow the player by leaves nothing to fade, and the file
// is not read for its tag.
TEST(EndFadeUnfollowable, NothingIsRead) {
    RecordingPlatform platform;
    MainForm form{platform};
    form.Form_Load();
    platform.ordinaryFiles.insert("/lists/a.spc");
    platform.fileContents["/lists/a.spc"] = {true, spcFile("02000"), {}};
    platform.windowsByTitle["a.spc - WinSPC"] = 1;
    runFormScript(form, platform, "open /lists/list.spl a.spc,003; play; tick 3");
    EXPECT_TRUE(platform.soundChanges.empty());
    EXPECT_EQ(platform.calls({"read /lists/a.spc"}), Strings{});
    EXPECT_EQ(platform.endings, Strings{"close 1"});
}

} // namespace
} // namespace velquist
