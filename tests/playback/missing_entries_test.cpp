// An entry whose file is missing, or is not an SPC file, never stops a list that plays by
// itself: the clock, Next, Previous and a chosen entry pass over it to the next one that can
// be played, and the window notes which and why until the next entry ends. Only the
// listener's own Play on such an entry answers with a message box.
//
// Each case opens the four-entry list a.spc, b.spc, c.spc, d.spc (2 s each) in /lists, with
// only some of the files there, and runs a script of actions and ticks.

#include "form/main_form.h"
#include "form/position_text.h"
#include "platform/fake/recording_platform.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

struct MissingCase {
    const char* name;
    std::set<std::string> files; // which of the list's files are there, by name
    std::string script;          // after the list was opened, see runFormScript()
    Strings started;             // the files' names launched, in order
    std::int64_t entry;          // txtSpcCount afterwards
    bool clockOn;                // the list still plays
    std::string position;        // what the window's position line says
    Strings messages{};          // message boxes shown
};

class MissingEntries : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingEntries, AreSkippedUnlessTheListenerPlaysThem) {
    const MissingCase& c = GetParam();
    RecordingPlatform platform;
    for (const std::string& file : c.files) {
        platform.ordinaryFiles.insert("/lists/" + file);
    }
    platform.onLaunch = [&platform](const RecordingPlatform::Launch& launch) {
        const std::string name = launch.path.substr(launch.path.rfind('/') + 1);
        platform.windowsByTitle[name + " - WinSPC"] = platform.launches.size();
    };
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform,
                  "open /lists/l.spl a.spc,002|b.spc,002|c.spc,002|d.spc,002|;" + c.script);

    Strings started;
    for (const std::string& path : platform.launchedPaths()) {
        started.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(form.state().txtSpcCount, c.entry);
    EXPECT_EQ(form.state().clock.on(), c.clockOn);
    EXPECT_EQ(platform.clockRunning, c.clockOn);
    EXPECT_EQ(positionText(form.state()), c.position);
    EXPECT_EQ(platform.messageTexts(), c.messages);
}

const std::set<std::string> kAllButB = {"a.spc", "c.spc", "d.spc"};
constexpr const char* kSkippedB = "Skipped b.spc: the file does not exist. ";

INSTANTIATE_TEST_SUITE_P(
    Table, MissingEntries,
    ::testing::Values(
        MissingCase{"TheClockPassesOverIt",
                    kAllButB,
                    "play; tick 2",
                    {"a.spc", "c.spc"},
                    2,
                    true,
                    std::string(kSkippedB) + "3 / 4, 0:00 / 0:02"},
        // The note stays until the entry after the skipped one has ended.
        MissingCase{"TheNoteLastsUntilTheNextEntryEnds",
                    kAllButB,
                    "play; tick 2; tick",
                    {"a.spc", "c.spc"},
                    2,
                    true,
                    std::string(kSkippedB) + "3 / 4, 0:01 / 0:02"},
        MissingCase{"TheNoteGoesWhenThatEntryEnds",
                    kAllButB,
                    "play; tick 2; tick 2",
                    {"a.spc", "c.spc", "d.spc"},
                    3,
                    true,
                    "4 / 4, 0:00 / 0:02"},
        MissingCase{"SeveralInARowAreCountedInOneNote",
                    {"a.spc", "d.spc"},
                    "play; tick 2",
                    {"a.spc", "d.spc"},
                    3,
                    true,
                    "Skipped b.spc (the file does not exist) and 1 more. 4 / 4, 0:00 / 0:02"},
        MissingCase{"NextPassesOverIt",
                    kAllButB,
                    "play; next",
                    {"a.spc", "c.spc"},
                    2,
                    true,
                    std::string(kSkippedB) + "3 / 4, 0:00 / 0:02"},
        MissingCase{"PreviousPassesBackOverIt",
                    kAllButB,
                    "play; tick 2; previous",
                    {"a.spc", "c.spc", "a.spc"},
                    0,
                    true,
                    std::string(kSkippedB) + "1 / 4, 0:00 / 0:02"},
        MissingCase{"AChosenMissingEntryGoesOnWithTheOneAfterIt",
                    kAllButB,
                    "play; choose 1",
                    {"a.spc", "c.spc"},
                    2,
                    true,
                    std::string(kSkippedB) + "3 / 4, 0:00 / 0:02"},
        // All that is left is missing: the list ends, and says why nothing more played.
        MissingCase{"AllRemainingMissingEndTheList",
                    {"a.spc"},
                    "play; tick 2",
                    {"a.spc"},
                    3,
                    false,
                    "Skipped b.spc (the file does not exist) and 2 more. The list has ended. "
                    "4 entries, 0:08"},
        MissingCase{"NextOntoOnlyMissingEndsTheList",
                    {"a.spc"},
                    "play; next",
                    {"a.spc"},
                    3,
                    false,
                    "Skipped b.spc (the file does not exist) and 2 more. The list has ended. "
                    "4 entries, 0:08"},
        // Play after such an end starts the list again from its top.
        MissingCase{"PlayAfterThatEndStartsTheListAgain",
                    {"a.spc"},
                    "play; tick 2; play",
                    {"a.spc", "a.spc"},
                    0,
                    true,
                    "1 / 4, 0:00 / 0:02"},
        // The listener's own Play on a missing entry: the box, and nothing else changes.
        MissingCase{"TheListenersPlayOnItShowsTheBox",
                    kAllButB,
                    "choose 1; play",
                    {},
                    1,
                    false,
                    "4 entries, 0:08",
                    {"The file in the text box does not exist."}}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

// A file that is there but is no SPC file is passed over the same way, saying so.
TEST(MissingEntriesKinds, AFileThatIsNotAnSpcFileIsPassedOver) {
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/notes.txt", "/lists/c.spc"};
    platform.windowsByTitle["a.spc - WinSPC"] = 1;
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform,
                  "open /lists/l.spl a.spc,002|notes.txt,002|c.spc,002|; play; tick 2");

    EXPECT_EQ(platform.launchedPaths(), (Strings{"/lists/a.spc", "/lists/c.spc"}));
    EXPECT_EQ(form.state().notes, Strings{"Skipped notes.txt: it is not an SPC file."});
    EXPECT_TRUE(platform.messages.empty());
}

// What goes wrong while the list plays by itself is said in the window, never in a box that
// would hold the list: a close request that cannot be made, a player that cannot be started.
TEST(MissingEntriesKinds, AnUnattendedListShowsNoMessageBox) {
    RecordingPlatform platform;
    platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
    platform.windowsByTitle["a.spc - WinSPC"] = 1;
    platform.closeRequestsSucceed = false;
    MainForm form(platform);
    form.Form_Load();
    runFormScript(form, platform, "open /lists/l.spl a.spc,002|b.spc,002|; play");
    platform.launchResult = {false, "no program is registered for SPC files.", {}};

    runFormScript(form, platform, "tick 2");

    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(form.state().clock.on());
    EXPECT_EQ(positionText(form.state()),
              "Error posting message. Stopped: no program could be started to play b.spc: no "
              "program is registered for SPC files. 2 entries, 0:04");
}

} // namespace
} // namespace velquist
