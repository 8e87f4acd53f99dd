// The Open command against the recording platform: which lists and messages each list file
// gives, and that opening further lists, failing lists and Cancel leave everything else alone.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

struct OpenCase {
    const char* name;
    std::string bytes;
    Strings names;
    Strings times;
    Strings messages;
};

class OpenCommand : public ::testing::Test {
protected:
    RecordingPlatform platform;
    MainForm form{platform};

    void SetUp() override { form.Form_Load(); }

    // Chooses `path` in the dialog, with `bytes` as its content, and runs the command.
    void open(const std::string& path, const std::string& bytes) {
        platform.fileContents[path] = {true, bytes, {}};
        platform.dialogAnswers.push_back(path);
        form.cmdOpen_Click();
    }

    Strings messageTexts() const {
        Strings texts;
        for (const auto& message : platform.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }
};

class OpenListFile : public OpenCommand, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenListFile, GivesTheEntriesAndMessages) {
    const OpenCase& c = GetParam();
    open("/music/games/list.spl", c.bytes);
    EXPECT_EQ(form.state().cmbSpc.items(), c.names);
    EXPECT_EQ(form.state().cmbTime.items(), c.times);
    EXPECT_EQ(messageTexts(), c.messages);
    for (const auto& message : platform.messages) {
        EXPECT_EQ(message.style, MessageStyle::Warning);
    }
}

// `text` (ASCII and "\u266A", "\U0001D11E" spelled as UTF-8) as UTF-16 in the given order,
// after its byte-order mark.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

const std::string kNulReason =
    "Cannot read the list file list.spl: it holds a NUL byte, so it is not a text file.";

INSTANTIATE_TEST_SUITE_P(
    Lists, OpenListFile,
    ::testing::Values(
        OpenCase{"CrLf",
                 "song1.spc,120\r\nsong2.spc,245\r\n",
                 {"song1.spc", "song2.spc"},
                 {"120", "245"},
                 {}},
        OpenCase{"LfAlone",
                 "song1.spc,120\nsong2.spc,245\n",
                 {"song1.spc", "song2.spc"},
                 {"120", "245"},
                 {}},
        OpenCase{"CrAlone",
                 "song1.spc,120\rsong2.spc,245\r",
                 {"song1.spc", "song2.spc"},
                 {"120", "245"},
                 {}},
        OpenCase{"MixedLineEnds",
                 "a.spc,120\r\nb.spc,130\nc.spc,140\r",
                 {"a.spc", "b.spc", "c.spc"},
                 {"120", "130", "140"},
                 {}},
        OpenCase{"LastLineWithoutLineEnd",
                 "song1.spc,120\r\nsong2.spc,245",
                 {"song1.spc", "song2.spc"},
                 {"120", "245"},
                 {}},
        OpenCase{"EmptyFile", "", {}, {}, {"The list file list.spl holds no entries."}},
        OpenCase{
            "NoComma", "just some words\r\n", {}, {}, {"The list file list.spl holds no entries."}},
        OpenCase{"EmptyName", ",120\r\n", {""}, {"120"}, {}},
        OpenCase{"FolderName", "sub\\a.spc,300\r\n", {"sub\\a.spc"}, {"300"}, {}},
        OpenCase{
            "TwoDigitTime", "a.spc,90\r\nb.spc,120\r\n", {"a.spc", "b.spc"}, {"090", "120"}, {}},
        OpenCase{"Utf8WithByteOrderMark",
                 "\xEF\xBB\xBF"
                 "Caf\xC3\xA9 \xE2\x99\xAA.spc,120\r\n",
                 {"Caf\xC3\xA9 \xE2\x99\xAA.spc"},
                 {"120"},
                 {}},
        OpenCase{"Windows1252",
                 "Caf\xE9 \x80 \x93x\x94.spc,120\r\n",
                 {"Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D.spc"},
                 {"120"},
                 {}},
        OpenCase{"Utf16LittleEndian",
                 utf16(u"Caf\u00E9 \u266A.spc,120\r\n\U0001D11E.spc,130\r\n", false),
                 {"Caf\xC3\xA9 \xE2\x99\xAA.spc", "\xF0\x9D\x84\x9E.spc"},
                 {"120", "130"},
                 {}},
        OpenCase{"Utf16BigEndianWithLfAlone",
                 utf16(u"a.spc,120\n\u266A.spc,130", true),
                 {"a.spc", "\xE2\x99\xAA.spc"},
                 {"120", "130"},
                 {}},
        OpenCase{"Utf16LoneSurrogate",
                 utf16(u"a.spc,120\r\n", false) + std::string("\x00\xD8,\x00", 4),
                 {},
                 {},
                 {kNulReason}},
        OpenCase{
            "Utf16OddNumberOfBytes", utf16(u"a.spc,120\r\n", true) + "b", {}, {}, {kNulReason}},
        OpenCase{"Utf16WithoutByteOrderMark",
                 utf16(u"a.spc,120\r\n", false).substr(2),
                 {},
                 {},
                 {kNulReason}},
        // Not UTF-16 after all: Windows-1252 text that starts with the same two bytes.
        OpenCase{"Windows1252StartingLikeUtf16",
                 "\xFF\xFE"
                 "a.spc,120\r\n",
                 {"\xC3\xBF\xC3\xBE"
                  "a.spc"},
                 {"120"},
                 {}},
        OpenCase{"NulByte", std::string("a.spc,120\r\n\0b.spc,130\r\n", 23), {}, {}, {kNulReason}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenCommand, AsksForAListFileAndMovesToItsFolder) {
    open("/music/games/list.spl", "a.spc,120\r\n");
    ASSERT_FALSE(platform.log.empty());
    EXPECT_EQ(platform.log[0],
              "dialog Open Spc List | Spc List (*.spl) | *.spl | SPC files (*.spc) | *.spc");
    EXPECT_EQ(platform.cwd, "/music/games");
    // The folder is the current directory before the file is read.
    EXPECT_EQ(platform.log[1], "cd /music/games");
    EXPECT_EQ(platform.log[2], "read /music/games/list.spl");
    EXPECT_EQ(form.state().txtSpc, U"xxxxxa.spc,120\r\n");
}

TEST_F(OpenCommand, EveryListIsScannedFromItsOwnStart) {
    open("/a/first.spl", "song1.spc,120\r\nsong2.spc,245\r\n");
    open("/b/second.spl", "alpha.spc,111\r\nbeta.spc,222\r\ngamma.spc,333\r\ndelta.spc,444\r\n");
    open("/c/third.spl", "x.spc,500\n");
    EXPECT_EQ(form.state().cmbSpc.items(),
              (Strings{"song1.spc", "song2.spc", "alpha.spc", "beta.spc", "gamma.spc", "delta.spc",
                       "x.spc"}));
    EXPECT_EQ(form.state().cmbTime.items(),
              (Strings{"120", "245", "111", "222", "333", "444", "500"}));
    EXPECT_EQ(platform.cwd, "/c");
    EXPECT_TRUE(platform.messages.empty());
}

// A list with a line the scanner cannot read, opened after `before` (when not empty).
struct FailingCase {
    const char* name;
    std::string before;
    std::string bytes;
    Strings names; // both lists after the failing Open
    Strings times;
    std::size_t line; // the line the message names
};

class FailingLine : public OpenCommand, public ::testing::WithParamInterface<FailingCase> {};

// The lists always pair: the failing line adds nothing to either, the lines before it keep
// their own times, and the list opened next pairs its names and times as well.
TEST_P(FailingLine, AddsNothingFromItsLineAndTheListsStayPaired) {
    const FailingCase& c = GetParam();
    if (!c.before.empty()) {
        open("/a/before.spl", c.before);
    }
    open("/a/list.spl", c.bytes);
    EXPECT_EQ(form.state().cmbSpc.items(), c.names);
    EXPECT_EQ(form.state().cmbTime.items(), c.times);
    EXPECT_EQ(messageTexts(),
              Strings{"The list file list.spl has a malformed line " + std::to_string(c.line) +
                      "; the entries before it were added."});

    open("/a/good.spl", "g.spc,200\r\nh.spc,210\r\n");
    Strings names = c.names;
    Strings times = c.times;
    names.insert(names.end(), {"g.spc", "h.spc"});
    times.insert(times.end(), {"200", "210"});
    EXPECT_EQ(form.state().cmbSpc.items(), names);
    EXPECT_EQ(form.state().cmbTime.items(), times);
    EXPECT_EQ(platform.messages.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FailingLine,
    ::testing::Values(
        FailingCase{
            "CommaInTime", "", "a.spc,003\r\nb.spc,1,0\r\nc.spc,003\r\n", {"a.spc"}, {"003"}, 2},
        FailingCase{"CommaInTheFirstTime", "", "a.spc,1,0\r\nb.spc,120\r\n", {}, {}, 1},
        FailingCase{"TwoCommasTogether", "", "a.spc,120\r\nb.spc,,120\r\n", {"a.spc"}, {"120"}, 2},
        // At five characters the previous comma's time is taken in the failing pass.
        FailingCase{"CommaFiveAfterTheLast",
                    "",
                    "a.spc,120\r\nb.spc,1234,\r\nc.spc,130\r\n",
                    {"a.spc"},
                    {"120"},
                    2},
        // A line too short for its time is where the list stops, not the comma after it.
        FailingCase{"ShortTimeThenACommaOnTheNextLine",
                    "",
                    "a.spc,120\r\nb.spc,x\r\n,c.spc,130\r\n",
                    {"a.spc"},
                    {"120"},
                    2},
        FailingCase{"CommaInTimeWithLfLineEnds",
                    "",
                    "a.spc,120\nb.spc,130\nc.spc,14,\n",
                    {"a.spc", "b.spc"},
                    {"120", "130"},
                    3},
        FailingCase{
            "LastLineTooShortForItsTime", "", "a.spc,120\r\nb.spc,x", {"a.spc"}, {"120"}, 2},
        FailingCase{"FailureInASecondList",
                    "x.spc,100\r\ny.spc,110\r\n",
                    "a.spc,120\r\nb.spc,1,0\r\n",
                    {"x.spc", "y.spc", "a.spc"},
                    {"100", "110", "120"},
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

// Six characters after the last comma is no failure: an empty name, and the scan goes on.
TEST_F(OpenCommand, ACommaSixAfterTheLastGivesAnEmptyName) {
    open("/a/list.spl", "a.spc,120\r\nb.spc,12345,\r\nc.spc,130\r\n");
    EXPECT_EQ(form.state().cmbSpc.items(), (Strings{"a.spc", "b.spc", "", "pc"}));
    EXPECT_EQ(form.state().cmbTime.items(), (Strings{"120", "123", "\r\nc", "130"}));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(OpenCommand, ALastLineWithoutItsEndDoesNotLeakIntoTheNextList) {
    open("/a/first.spl", "a.spc,120");
    open("/a/second.spl", "b.spc,130\r\n");
    EXPECT_EQ(form.state().cmbTime.items(), (Strings{"120", "130"}));
    EXPECT_EQ(form.state().cmbSpc.items(), (Strings{"a.spc", "b.spc"}));
}

TEST_F(OpenCommand, LeavesPlaybackAlone) {
    open("/a/first.spl", "a.spc,120\r\nb.spc,130\r\n");
    form.state().txtSpcCount = 1;
    form.state().txtSpcTimer = 42;
    form.state().clock.start();
    form.state().cmbTime.currentText = "130";
    open("/b/second.spl", "c.spc,140\r\n");
    EXPECT_EQ(form.state().txtSpcCount, 1);
    EXPECT_EQ(form.state().txtSpcTimer, 42);
    EXPECT_TRUE(form.state().clock.on());
    EXPECT_TRUE(platform.clockSwitches.empty());
    EXPECT_EQ(form.state().cmbTime.currentText, "130");
}

TEST_F(OpenCommand, CancelChangesNothing) {
    open("/a/first.spl", "a.spc,120\r\n");
    const auto logBefore = platform.log.size();
    platform.dialogAnswers.push_back(std::nullopt);
    form.cmdOpen_Click();
    EXPECT_EQ(platform.log.size(), logBefore + 1); // the dialog, and nothing after it
    EXPECT_EQ(form.state().cmbSpc.items(), (Strings{"a.spc"}));
    EXPECT_EQ(form.state().txtSpc, U"xxxxxa.spc,120\r\n");
    EXPECT_EQ(platform.cwd, "/a");
    EXPECT_TRUE(platform.messages.empty());
}

// A list given by path (on the command line, or dropped on the window) is opened as a chosen
// one is, without the dialog; one that cannot be read gives the same message.
TEST_F(OpenCommand, AListGivenByPathOpensWithoutTheDialog) {
    platform.fileContents["/music/games/list.spl"] = {true, "a.spc,120\r\n", {}};
    form.openList("/music/games/list.spl");
    form.openList("/elsewhere/missing.spl");
    EXPECT_EQ(platform.log[0], "cd /music/games");
    EXPECT_EQ(platform.log[1], "read /music/games/list.spl");
    EXPECT_TRUE(platform.dialogAnswers.empty());
    EXPECT_EQ(form.state().cmbSpc.items(), (Strings{"a.spc"}));
    EXPECT_EQ(platform.cwd, "/music/games");
    EXPECT_EQ(messageTexts(),
              (Strings{"Cannot read the list file missing.spl: No such file or directory."}));
}

// An Open that was refused showed one warning, and the list opened first from /a, its text
// and its folder are as they were.
void expectRefusedWithFirstListKept(const RecordingPlatform& platform, const MainForm& form,
                                    const std::string& message) {
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].text, message);
    EXPECT_EQ(platform.messages[0].style, MessageStyle::Warning);
    EXPECT_EQ(platform.cwd, "/a");
    EXPECT_EQ(form.state().cmbSpc.items(), (Strings{"a.spc"}));
    EXPECT_EQ(form.state().txtSpc, U"xxxxxa.spc,120\r\n");
}

TEST_F(OpenCommand, AFileThatCannotBeReadIsToldAndChangesNothing) {
    open("/a/first.spl", "a.spc,120\r\n");
    platform.dialogAnswers.push_back("/elsewhere/missing.spl");
    form.cmdOpen_Click();
    expectRefusedWithFirstListKept(
        platform, form, "Cannot read the list file missing.spl: No such file or directory.");
}

TEST_F(OpenCommand, AListOverTheSizeLimitIsRefusedAndChangesNothing) {
    open("/a/first.spl", "a.spc,120\r\n");
    platform.fileContents["/b/huge.spl"] = {false, {}, {}, true};
    platform.dialogAnswers.push_back("/b/huge.spl");
    form.cmdOpen_Click();
    expectRefusedWithFirstListKept(
        platform, form, "Cannot read the list file huge.spl: it is over the size limit of 64 MiB.");
}

// The backend's own allocations count too: a list it has no memory to read is told of.
class OutOfMemoryWhenReading : public RecordingPlatform {
public:
    FileContents readFile(const std::string& path) override {
        if (path == "/b/huge.spl") {
            throw std::bad_alloc();
        }
        return RecordingPlatform::readFile(path);
    }
};

TEST(OpenCommandOutOfMemory, WhileReadingIsToldAndChangesNothing) {
    OutOfMemoryWhenReading platform;
    MainForm form{platform};
    form.Form_Load();
    platform.fileContents["/a/first.spl"] = {true, "a.spc,120\r\n", {}};
    platform.dialogAnswers.push_back("/a/first.spl");
    form.cmdOpen_Click();
    platform.dialogAnswers.push_back("/b/huge.spl");
    form.cmdOpen_Click();
    expectRefusedWithFirstListKept(
        platform, form,
        "Cannot read the list file huge.spl: there is not enough memory to read it.");
}

std::string generatedList(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        text += "track" + std::to_string(i) + ".spc,120\r\n";
    }
    return text;
}

TEST_F(OpenCommand, ListsStopAtTheirCapacityAndSaySo) {
    open("/a/big.spl", generatedList(0, 32760));
    EXPECT_TRUE(platform.messages.empty());
    open("/a/more.spl", generatedList(32760, 10));
    EXPECT_EQ(form.state().cmbSpc.count(), 32767U);
    EXPECT_EQ(form.state().cmbTime.count(), 32767U);
    EXPECT_EQ(form.state().cmbSpc.item(0), "track0.spc");
    EXPECT_EQ(form.state().cmbSpc.item(32766), "track32766.spc");
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].text,
              "The list is full: entries after the first 32,767 were not added.");
    EXPECT_EQ(platform.messages[0].style, MessageStyle::Warning);

    // A full list keeps what it has; opening more only says so again.
    open("/a/more.spl", generatedList(40000, 1));
    EXPECT_EQ(form.state().cmbSpc.item(32766), "track32766.spc");
    EXPECT_EQ(platform.messages.size(), 2U);
}

} // namespace
} // namespace velquist
