// A form as the window's load handler leaves it, seen from outside: what its boxes show, what
// Play, a tick, the media controls and the scanner do on it, and that loading a used state
// again makes it behave as a fresh one.

#include "form/main_form.h"
#include "form/state_view.h"
#include "platform/fake/recording_platform.h"
#include "playlist/scanner.h"
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kMissing = "The file in the text box does not exist.";
// Two entries, a.spc for two seconds and b.spc for one, in runFormScript()'s notation.
constexpr const char* kOpenTwoEntries = "open /lists/list.spl a.spc,002|b.spc,001|";
// The same two entries as the scanner reads them: behind the five characters the Open
// command puts in front of every list's text.
constexpr const char32_t* kScannedTwoEntries = U"xxxxxa.spc,002\r\nb.spc,001\r\n";

// A combo box as the view drives it: what it was last told.
struct ShownBox : EntryBoxControl {
    std::size_t items = 0;
    std::string text;
    std::optional<std::size_t> playingItem;

    void showItems(const ShownList& shown, const ShownList::Change&) override {
        items = shown.count();
    }
    std::string editText() const override { return text; }
    void setEditText(const std::string& edited) override { text = edited; }
    void setPlayingItem(std::size_t index) override { playingItem = index; }
};

class FreshForm : public ::testing::Test {
protected:
    RecordingPlatform platform;
    MainForm form{platform};

    void SetUp() override {
        // Each entry's player shows a window titled as the entry's end looks for it.
        platform.ordinaryFiles = {"/lists/a.spc", "/lists/b.spc"};
        platform.onLaunch = [this](const RecordingPlatform::Launch& launch) {
            platform.windowsByTitle[launch.path.substr(launch.path.rfind('/') + 1) + " - WinSPC"] =
                static_cast<WindowId>(platform.launches.size());
        };
        form.Form_Load();
    }

    void run(const std::string& script) { runFormScript(form, platform, script); }
};

TEST_F(FreshForm, LoadingAsksNothingOfTheOutsideWorld) {
    // No clock switched, no message, no lookup, no player.
    EXPECT_TRUE(platform.log.empty());
    EXPECT_FALSE(platform.clockRunning);
    EXPECT_FALSE(form.state().clock.on());
}

TEST_F(FreshForm, BoxesShowNothingAndOpenOnTheFirstItem) {
    ShownBox timeBox;
    ShownBox nameBox;
    StateView view(form.state(), timeBox, nameBox);
    view.show();
    for (const ShownBox* box : {&timeBox, &nameBox}) {
        EXPECT_EQ(box->items, 0u);
        EXPECT_EQ(box->text, "");
        EXPECT_EQ(box->playingItem, 0u);
    }

    // A list opened: its entries are offered, the first where each drop-down opens, and the
    // texts stay empty until Play.
    run(kOpenTwoEntries);
    view.show();
    for (const ShownBox* box : {&timeBox, &nameBox}) {
        EXPECT_EQ(box->items, 2u);
        EXPECT_EQ(box->text, "");
        EXPECT_EQ(box->playingItem, 0u);
    }
}

TEST_F(FreshForm, PlayWithoutAListSaysTheFileIsMissing) {
    run("play");
    EXPECT_EQ(platform.messageTexts(), Strings({kMissing}));
    EXPECT_TRUE(platform.launches.empty());
    EXPECT_FALSE(platform.clockRunning);
}

TEST_F(FreshForm, PlayPlaysTheFirstEntryForItsWholeTime) {
    run(kOpenTwoEntries);
    run("play");
    EXPECT_EQ(platform.launchedPaths(), Strings({"/lists/a.spc"}));
    EXPECT_EQ(form.state().cmbSpc.currentText, "a.spc");
    EXPECT_EQ(form.state().cmbTime.currentText, "002");
    EXPECT_TRUE(platform.clockRunning);

    // The count starts from nothing: after one second the entry still plays, after two the
    // next one starts.
    run("tick");
    EXPECT_TRUE(platform.closeRequests.empty());
    run("tick");
    EXPECT_EQ(platform.closeRequests, std::vector<WindowId>({1}));
    EXPECT_EQ(platform.launchedPaths(), Strings({"/lists/a.spc", "/lists/b.spc"}));
}

TEST_F(FreshForm, MediaControlsBeforePlayDoNothing) {
    run(kOpenTwoEntries);
    const std::size_t callsAfterOpen = platform.log.size();
    run("next; stop");
    EXPECT_EQ(platform.log.size(), callsAfterOpen);
    EXPECT_EQ(form.state().txtSpcCount, 0);
    // Play then starts at the first entry.
    run("resume");
    EXPECT_EQ(platform.launchedPaths(), Strings({"/lists/a.spc"}));
}

// The scanner, run on its own, takes a text from its start: every entry whole.
TEST_F(FreshForm, ScannerReadsATextFromItsStart) {
    form.state().txtSpc = kScannedTwoEntries;
    const ScanResult scan = Command1_Click(form.state());
    EXPECT_FALSE(scan.failed);
    EXPECT_EQ(form.state().cmbSpc.items(), Strings({"a.spc", "b.spc"}));
    EXPECT_EQ(form.state().cmbTime.items(), Strings({"002", "001"}));
}

// The load handler run over a state that has played and scanned: Play starts at the first
// entry again, and the scanner reads a new text from its start.
TEST_F(FreshForm, LoadingAUsedStateAgainStartsAfresh) {
    run(kOpenTwoEntries);
    run("play; tick 2; stop");
    ASSERT_EQ(form.state().txtSpcCount, 1);
    // Part way through a scan (the counters as a scan leaves them mid-text).
    form.state().txtTotal = 900;
    form.state().txtCount = 0;
    form.state().txtTimeCount = 2;

    form.Form_Load();
    run("play");
    EXPECT_EQ(platform.launchedPaths().back(), "/lists/a.spc");

    form.state().txtSpc = kScannedTwoEntries;
    EXPECT_FALSE(Command1_Click(form.state()).failed);
    EXPECT_EQ(form.state().cmbSpc.items(), Strings({"a.spc", "b.spc", "a.spc", "b.spc"}));
    EXPECT_EQ(form.state().cmbTime.items(), Strings({"002", "001", "002", "001"}));
}

} // namespace
} // namespace velquist
