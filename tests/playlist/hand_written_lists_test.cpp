// Lists as people write them, through the Open command against the recording platform: short
// times, blanks around a time, blank lines and a last line without its end give the entries
// written; what still makes no sense reads as it always did; a file with no entry says so.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

// One row: the bytes of list.spl, the combo box items they should give, the text the scanner read,
// and the warnings shown.
struct HandWrittenCase {
    const char* name;
    std::string bytes; // the file list.spl
    // The names as cmbSpc lists them, in file order, with leading blanks or joined line ends kept
    // as they read.
    Strings names;
    // Each time as cmbTime lists it: a short number is zero-padded to three digits, while any
    // three characters are kept as they stand.
    Strings times;
    std::u32string scanned; // the text the scanner read, after its "xxxxx"
    // Message texts in order; an empty list means no message box at all.
    Strings messages;
};

// One platform and form serve every open in a test, so a later open sees what an earlier one left
// behind.
class OpenHandWritten : public ::testing::Test {
protected:
    RecordingPlatform platform;
    MainForm form{platform};

    void SetUp() override { form.Form_Load(); }

    // The bytes are stored under the path for the platform to return when the form reads it, and
    // the path is queued as the answer to the Open dialog, so cmdOpen_Click opens exactly this
    // file.
    void open(const std::string& path, const std::string& bytes) {
        platform.fileContents[path] = {true, bytes, {}};
        platform.dialogAnswers.push_back(path);
        form.cmdOpen_Click();
    }
};

class HandWrittenList : public OpenHandWritten,
                        public ::testing::WithParamInterface<HandWrittenCase> {};

TEST_P(HandWrittenList, GivesTheEntriesWritten) {
    const HandWrittenCase& c = GetParam();
    open("/music/list.spl", c.bytes);
    EXPECT_EQ(form.state().cmbSpc.items(), c.names);
    EXPECT_EQ(form.state().cmbTime.items(), c.times);
    // The scanned text is read with every line rewritten: CRLF line ends, short times padded,
    // blank lines dropped and bytes decoded, so "Caf\xE9" in Windows-1252 reads as U+00E9.
    EXPECT_TRUE(form.state().txtSpc == U"xxxxx" + c.scanned);
    EXPECT_EQ(platform.messageTexts(), c.messages);
    // Whatever is shown, malformed or empty, is shown as a warning.
    for (const auto& message : platform.messages) {
        EXPECT_EQ(message.style, MessageStyle::Warning);
    }
}

// Lines are counted from 1 as they are written, blank ones too: in "\na.spc,1\n\n \nb.spc,1,0\n"
// the bad line is 5.
std::string malformed(int line) {
    return "The list file list.spl has a malformed line " + std::to_string(line) +
           "; the entries before it were added.";
}

// The file's name, not its path, is given; notes.spl gets the same text with its own name.
const std::string kNoEntries = "The list file list.spl holds no entries.";

// The times follow a rule the rows bear out: three characters after the comma, then two skipped as
// the line's end, then the next name up to its comma. So "1234\r\nc.spc" gives the time "123" and
// the name "\nc.spc", and "2x\r\nb.spc" gives "2x\r" and ".spc". A line with no comma runs into
// the next one's name.
INSTANTIATE_TEST_SUITE_P(
    Lists, HandWrittenList,
    ::testing::Values(
        // A time of three characters is read as it stands, blanks and all.
        HandWrittenCase{"WrittenOnLinux",
                        "a.spc,2\n\nb.spc, 3 \nc.spc,02\nd.spc,004\n",
                        {"a.spc", "b.spc", "c.spc", "d.spc"},
                        {"002", " 3 ", "002", "004"},
                        U"a.spc,002\r\nb.spc, 3 \r\nc.spc,002\r\nd.spc,004\r\n",
                        {}},
        HandWrittenCase{"WrittenOnWindows",
                        "a.spc,2\r\n\r\nb.spc, 3 \r\nc.spc,02\r\nd.spc,004\r\n",
                        {"a.spc", "b.spc", "c.spc", "d.spc"},
                        {"002", " 3 ", "002", "004"},
                        U"a.spc,002\r\nb.spc, 3 \r\nc.spc,002\r\nd.spc,004\r\n",
                        {}},
        HandWrittenCase{"OneTwoAndThreeDigits",
                        "a.spc,0\nb.spc,7\nc.spc,45\nd.spc,999\n",
                        {"a.spc", "b.spc", "c.spc", "d.spc"},
                        {"000", "007", "045", "999"},
                        U"a.spc,000\r\nb.spc,007\r\nc.spc,045\r\nd.spc,999\r\n",
                        {}},
        HandWrittenCase{"BlanksAroundTheTime",
                        "a.spc,   5\nb.spc,\t12\t\nc.spc,120  \nd.spc, 130\t \ne.spc,  7  \n",
                        {"a.spc", "b.spc", "c.spc", "d.spc", "e.spc"},
                        {"005", "012", "120", "130", "007"},
                        U"a.spc,005\r\nb.spc,012\r\nc.spc,120\r\nd.spc,130\r\ne.spc,007\r\n",
                        {}},
        HandWrittenCase{"BlankLinesAnywhere",
                        "\n \n\ta.spc,120\n\n\t\n  \nb.spc,130\n \n\n",
                        {"\ta.spc", "b.spc"},
                        {"120", "130"},
                        U"\ta.spc,120\r\nb.spc,130\r\n",
                        {}},
        HandWrittenCase{"ShortTimeOnTheLastLineWithoutItsEnd",
                        "a.spc,120\r\nb.spc,7",
                        {"a.spc", "b.spc"},
                        {"120", "007"},
                        U"a.spc,120\r\nb.spc,007\r\n",
                        {}},
        HandWrittenCase{
            "BlankLastLineWithoutItsEnd", "a.spc,1\n \t", {"a.spc"}, {"001"}, U"a.spc,001\r\n", {}},
        HandWrittenCase{"CrAloneLineEnds",
                        "a.spc,1\r\rb.spc,22\r",
                        {"a.spc", "b.spc"},
                        {"001", "022"},
                        U"a.spc,001\r\nb.spc,022\r\n",
                        {}},
        HandWrittenCase{"NamesBeyondLatin1",
                        "\xE2\x99\xAA.spc,5\n\nCaf\xC3\xA9.spc, 45 \n",
                        {"\xE2\x99\xAA.spc", "Caf\xC3\xA9.spc"},
                        {"005", "045"},
                        U"\u266A.spc,005\r\nCaf\u00E9.spc,045\r\n",
                        {}},
        HandWrittenCase{"Windows1252Name",
                        "Caf\xE9.spc,5\n",
                        {"Caf\xC3\xA9.spc"},
                        {"005"},
                        U"Caf\u00E9.spc,005\r\n",
                        {}},
        // Three characters after the comma, whatever they are, are read as ever.
        HandWrittenCase{"ThreeCharacterTimesStay",
                        "a.spc, 3 \r\nb.spc,1 2\r\nc.spc,abc\r\nd.spc,\t9\t\r\n",
                        {"a.spc", "b.spc", "c.spc", "d.spc"},
                        {" 3 ", "1 2", "abc", "\t9\t"},
                        U"a.spc, 3 \r\nb.spc,1 2\r\nc.spc,abc\r\nd.spc,\t9\t\r\n",
                        {}},
        // Lines that still make no sense pass as written and read as they always did.
        HandWrittenCase{"LettersInAShortTimeStillShiftTheNextName",
                        "a.spc,2x\nb.spc,120\n",
                        {"a.spc", ".spc"},
                        {"2x\r", "120"},
                        U"a.spc,2x\r\nb.spc,120\r\n",
                        {}},
        HandWrittenCase{"FourDigitsStillShiftTheNextName",
                        "a.spc,120\nb.spc,1234\nc.spc,130\n",
                        {"a.spc", "b.spc", "\nc.spc"},
                        {"120", "123", "130"},
                        U"a.spc,120\r\nb.spc,1234\r\nc.spc,130\r\n",
                        {}},
        HandWrittenCase{"ALineWithoutACommaStillJoinsTheNextName",
                        "a.spc,120\nnotes\nb.spc,5\n",
                        {"a.spc", "notes\r\nb.spc"},
                        {"120", "005"},
                        U"a.spc,120\r\nnotes\r\nb.spc,005\r\n",
                        {}},
        HandWrittenCase{"TwoCommasAreStillMalformed",
                        "a.spc,1\nb.spc,1,0\nc.spc,5\n",
                        {"a.spc"},
                        {"001"},
                        U"a.spc,001\r\nb.spc,1,0\r\nc.spc,005\r\n",
                        {malformed(2)}},
        // The message counts the lines as written, blank ones too.
        HandWrittenCase{"MalformedLineAfterBlankLines",
                        "\na.spc,1\n\n \nb.spc,1,0\n",
                        {"a.spc"},
                        {"001"},
                        U"a.spc,001\r\nb.spc,1,0\r\n",
                        {malformed(5)}},
        HandWrittenCase{"TimeNeverReachedAfterBlankLines",
                        "a.spc,12\n\n\nb.spc,x\n",
                        {"a.spc"},
                        {"012"},
                        U"a.spc,012\r\nb.spc,x\r\n",
                        {malformed(4)}},
        // A list with no entry says so, once: a malformed line speaks for it on its own.
        HandWrittenCase{"EmptyFile", "", {}, {}, U"", {kNoEntries}},
        HandWrittenCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}, {}, U"", {kNoEntries}},
        HandWrittenCase{"BlankLinesAlone", "\r\n \n\t\r\n", {}, {}, U"", {kNoEntries}},
        HandWrittenCase{"OnlyAMalformedLine", "a.spc,x\n", {}, {}, U"a.spc,x\r\n", {malformed(1)}},
        HandWrittenCase{"OnlyTwoCommas", "a.spc,1,2\n", {}, {}, U"a.spc,1,2\r\n", {malformed(1)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The file has lines but no comma anywhere, so it reads as no entries rather than as a malformed
// line.
TEST_F(OpenHandWritten, ANoteWithoutEntriesIsToldByItsName) {
    open("/music/notes.spl", "Three lines of prose:\nthis file holds\nno list at all.\n");
    EXPECT_TRUE(form.state().cmbSpc.items().empty());
    EXPECT_TRUE(form.state().cmbTime.items().empty());
    // Asserted first, so that indexing messages[0] below cannot go out of range.
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].text, "The list file notes.spl holds no entries.");
    EXPECT_EQ(platform.messages[0].style, MessageStyle::Warning);

    // Opened after a list, it adds nothing to it and leaves it playable as it was.
    open("/music/list.spl", "a.spc,120\n");
    // Storing empty bytes under the same path replaces the prose, so this second read finds an
    // empty file.
    open("/music/notes.spl", "");
    // The earlier list's one entry is kept whole, name and time, and so it is still playable.
    EXPECT_EQ(form.state().cmbSpc.items(), (Strings{"a.spc"}));
    EXPECT_EQ(form.state().cmbTime.items(), (Strings{"120"}));
    // Two messages in all: one for each read of notes.spl, and none for list.spl.
    EXPECT_EQ(platform.messages.size(), 2U);
}

} // namespace
} // namespace velquist
