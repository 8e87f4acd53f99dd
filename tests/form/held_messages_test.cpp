// Messages held while work runs come as one box once it is done: each text once, in order, a
// blank line between them, past a number of lines only counted; a text alone is shown as it
// is. The form holds them while lists opened together are opened.

#include "form/held_messages.h"
#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;
using Message = RecordingPlatform::Message;

const std::string kFull = "The list is full: entries after the first 32,767 were not added.";

std::string cannotRead(const std::string& name) {
    return "Cannot read the list file " + name + ": No such file or directory.";
}

// `count` texts, each of one line, named by their number.
std::vector<Message> numbered(int count) {
    std::vector<Message> texts;
    for (int i = 1; i <= count; ++i) {
        texts.push_back({"text " + std::to_string(i), MessageStyle::Warning});
    }
    return texts;
}

// "text 1\n\ntext 2\n\n...text `last`": the first texts of `numbered`, as one box shows them.
std::string joinedUpTo(int last) {
    std::string box = "text 1";
    for (int i = 2; i <= last; ++i) {
        box += "\n\ntext " + std::to_string(i);
    }
    return box;
}

struct HeldCase {
    const char* name;
    std::vector<Message> shown; // the texts shown while held, in order
    std::vector<Message> boxes; // the boxes the window shows once released
};

class HeldMessagesTable : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldMessagesTable, ShowsOneBoxOnRelease) {
    const HeldCase& c = GetParam();
    RecordingPlatform window;
    HeldMessages messages(window);
    messages.hold();
    for (const Message& message : c.shown) {
        messages.showMessage(message.text, message.style);
    }
    EXPECT_TRUE(window.messages.empty()) << "a box came while held";
    messages.release();
    ASSERT_EQ(window.messages.size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        EXPECT_EQ(window.messages[i].text, c.boxes[i].text);
        EXPECT_EQ(window.messages[i].style, c.boxes[i].style);
    }
}

// 20 lines: the first text and nine more, each after a blank line.
const std::vector<Message> kTwentyFive = numbered(25);

INSTANTIATE_TEST_SUITE_P(
    Texts, HeldMessagesTable,
    ::testing::Values(
        HeldCase{"Nothing", {}, {}},
        HeldCase{"OneKeepsItsTextAndStyle",
                 {{"Error posting message.", MessageStyle::Plain}},
                 {{"Error posting message.", MessageStyle::Plain}}},
        HeldCase{"SeveralInOrderWithABlankLineBetween",
                 {{cannotRead("a.spl"), MessageStyle::Warning},
                  {cannotRead("b.spl"), MessageStyle::Warning}},
                 {{cannotRead("a.spl") + "\n\n" + cannotRead("b.spl"), MessageStyle::Warning}}},
        HeldCase{"IdenticalTextsOnce",
                 {{kFull, MessageStyle::Warning},
                  {cannotRead("a.spl"), MessageStyle::Warning},
                  {kFull, MessageStyle::Warning},
                  {kFull, MessageStyle::Warning}},
                 {{kFull + "\n\n" + cannotRead("a.spl"), MessageStyle::Warning}}},
        HeldCase{"AWarningAmongThemMakesTheBoxOne",
                 {{"plain", MessageStyle::Plain}, {"warning", MessageStyle::Warning}},
                 {{"plain\n\nwarning", MessageStyle::Warning}}},
        HeldCase{"AllPlainStaysPlain",
                 {{"one", MessageStyle::Plain}, {"two", MessageStyle::Plain}},
                 {{"one\n\ntwo", MessageStyle::Plain}}},
        HeldCase{
            "UpToTwentyLinesAllShown", numbered(10), {{joinedUpTo(10), MessageStyle::Warning}}},
        HeldCase{"PastTwentyLinesTheRestCounted",
                 kTwentyFive,
                 {{joinedUpTo(10) + "\n\nand 15 more.", MessageStyle::Warning}}},
        // A text of many lines is shown whole when it comes first; the rest no longer fit.
        HeldCase{
            "ALongFirstTextWhole",
            {{"Not opened:" + std::string(24, '\n') + "x", MessageStyle::Warning},
             {"short", MessageStyle::Warning},
             {"short", MessageStyle::Warning},
             {"other", MessageStyle::Warning}},
            {{"Not opened:" + std::string(24, '\n') + "x\n\nand 2 more.", MessageStyle::Warning}}},
        // Once one text does not fit, a shorter one after it is counted too: the order holds.
        HeldCase{"NoTextJumpsAheadOfOneLeftOut",
                 {{"a\nb\nc\nd\ne\nf\ng\nh\ni\nj", MessageStyle::Warning},
                  {"k\nl\nm\nn\no\np\nq\nr\ns\nt", MessageStyle::Warning},
                  {"u", MessageStyle::Warning}},
                 {{"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n\nand 2 more.", MessageStyle::Warning}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeldMessages, HoldsNestAndOnlyTheLastReleaseShows) {
    RecordingPlatform window;
    HeldMessages messages(window);
    messages.hold();
    messages.hold();
    messages.showMessage("a", MessageStyle::Warning);
    messages.release();
    EXPECT_TRUE(window.messages.empty());
    messages.showMessage("b", MessageStyle::Warning);
    messages.release();
    EXPECT_EQ(window.messageTexts(), Strings{"a\n\nb"});
}

// Texts kept past a release go with the end of the next hold, or with the next message that
// comes while nothing holds them (the user's own action gets its box at once).
TEST(HeldMessages, KeptTextsGoWithTheNextBox) {
    RecordingPlatform window;
    HeldMessages messages(window);
    messages.hold();
    messages.showMessage("a", MessageStyle::Plain);
    messages.release(true);
    EXPECT_TRUE(window.messages.empty());
    messages.hold();
    messages.showMessage("b", MessageStyle::Plain);
    messages.release(true);
    messages.showMessage("The file in the text box does not exist.", MessageStyle::Warning);
    ASSERT_EQ(window.messages.size(), 1U);
    EXPECT_EQ(window.messages[0].text, "a\n\nb\n\nThe file in the text box does not exist.");
    EXPECT_EQ(window.messages[0].style, MessageStyle::Warning);
}

// What comes while the box is up (from its own event loop) is collected for a box of its own.
TEST(HeldMessages, TextsThatComeWhileTheBoxIsUpMakeTheNextBox) {
    RecordingPlatform window;
    HeldMessages messages(window);
    bool again = true;
    window.whileMessageShown = [&messages, &again](const Message&) {
        if (std::exchange(again, false)) {
            messages.hold();
            messages.showMessage("a", MessageStyle::Warning);
            messages.release();
        }
    };
    messages.hold();
    messages.showMessage("a", MessageStyle::Warning);
    messages.release();
    EXPECT_EQ(window.messageTexts(), (Strings{"a", "a"}));
}

TEST(HeldMessages, EverythingElseReachesTheWindow) {
    RecordingPlatform window;
    HeldMessages messages(window);
    window.dialogAnswers.push_back("/lists/a.spl");
    messages.hold();
    EXPECT_EQ(messages.chooseFilesToOpen("Open", {}), Strings{"/lists/a.spl"});
    messages.setClockRunning(true);
    EXPECT_TRUE(window.clockRunning);
    window.clockIntoSecondMs = 420;
    EXPECT_EQ(messages.holdClock(), 420U);
    EXPECT_TRUE(window.clockHeld);
    messages.releaseClock();
    EXPECT_FALSE(window.clockHeld);
    messages.release();
}

// The form: lists opened together give one box; a single list keeps its message exactly.
class FormMessages : public ::testing::Test {
protected:
    RecordingPlatform platform;
    MainForm form{platform};

    void SetUp() override {
        form.Form_Load();
        platform.fileContents["/lists/good.spl"] = {true, "a.spc,120\r\n", {}};
    }
};

TEST_F(FormMessages, OneListAloneKeepsItsMessage) {
    form.openPaths({"/lists/gone.spl"});
    EXPECT_EQ(platform.messageTexts(), Strings{cannotRead("gone.spl")});
}

TEST_F(FormMessages, ListsOpenedTogetherGiveOneBox) {
    form.openPaths({"/lists/a.spl", "/lists/good.spl", "/lists/b.spl", "/lists/a.spl"});
    EXPECT_EQ(form.state().cmbSpc.items(), Strings{"a.spc"});
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].text, cannotRead("a.spl") + "\n\n" + cannotRead("b.spl"));
    EXPECT_EQ(platform.messages[0].style, MessageStyle::Warning);
}

TEST_F(FormMessages, FilesChosenTogetherInTheOpenDialogGiveOneBox) {
    platform.dialogSelections.push_back({"/lists/a.spl", "/m/gone.spc", "/lists/b.spl"});
    form.cmdOpen_Click();
    EXPECT_EQ(platform.messageTexts(), Strings{cannotRead("a.spl") +
                                               "\n\nNot opened:\n/m/gone.spc: No such file or "
                                               "directory\n\n" +
                                               cannotRead("b.spl")});
}

} // namespace
} // namespace velquist
