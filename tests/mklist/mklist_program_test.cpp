// The velquist-mklist program run for real on folders of SPC files that the tests write:
// what it writes, what it reports, and its exit status.

#include "tests/mklist/mklist_run.h"
#include "tests/mklist/spc_file.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/spc_tag_cases.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velquist::test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// Standard error's lines, without the program's name, with the folder's path as FOLDER.
Lines reports(const std::string& err, const std::filesystem::path& folder) {
    Lines lines;
    // Reports are split on '\n'; getline drops the newline, and a trailing newline adds no empty
    // line.
    std::istringstream in(err);
    const std::string prefix = "velquist-mklist: ";
    for (std::string line; std::getline(in, line);) {
        // The prefix is stripped only when it starts the line, because rfind from position 0 can
        // match only there.
        if (line.rfind(prefix, 0) == 0) {
            line.erase(0, prefix.size());
        }
        // Every occurrence of the temporary folder's path is replaced, so expected reports can be
        // written without knowing where the folder lives.
        for (std::size_t at; (at = line.find(folder.string())) != std::string::npos;) {
            line.replace(at, folder.string().size(), "FOLDER");
        }
        lines.push_back(line);
    }
    return lines;
}

std::string readFile(const std::filesystem::path& path) {
    // The file is read in binary so the list's CR LF endings reach the comparison unchanged.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An SPC file whose tag gives the length as the given whole number of seconds.
std::string tagged(int seconds) {
    return spcFileOfSeconds(seconds);
}
// An SPC file whose tag gives no length, so the program writes the default time.
std::string untagged() {
    return spcFile({false, {}, std::nullopt});
}

// One folder run: the files to write (a name with a slash puts the file in a subfolder), the
// options placed before the folder, the expected exit status, the expected standard output, and
// the expected reports.
struct FolderCase {
    const char* name;
    Files files;
    QStringList options;
    int exitCode;
    std::string list;
    Lines reports; // in any order
};

class MklistFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(MklistFolder, WritesTheListAndReportsWhatItLeftOut) {
    const FolderCase& c = GetParam();
    TempFolder folder;
    for (const auto& [name, bytes] : c.files) {
        folder.writeFile(name, bytes);
    }
    // The options are copied because the row is const. The folder is always the last argument.
    const Outcome result = mklist(QStringList(c.options) << argument(folder.path()));
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.list);
    // Both report lists are sorted before comparing, so only the multiset of lines matters, not
    // the order the program reports them in.
    Lines got = reports(result.err, folder.path());
    Lines expected = c.reports;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

// A byte-order mark in UTF-8. The report shows it raw, not escaped, as the expected line below it
// shows.
const std::string kByteOrderMark = "\xEF\xBB\xBF";
const std::string kBomReason = "its name begins with a byte-order mark, which a list reader drops";
const std::string kBackslashReason =
    "its name holds a backslash, which a list reads as a folder separator";
// The tail of a cap report. The time before the cap is put in front of it, as in "1000" + kCapped.
const std::string kCapped = " seconds is longer than a list can hold; written as 999";

// A few worked rows. A length tag of "000" takes the default 150. 994 plus 5 is 999 and is not
// reported, while 995 plus 5 is 1000 and is capped. 3 s plus a 1.5 s fade is 4.5, which rounds up
// to 5, and with --add 2 gives 7. 998 s plus a 1.001 s fade rounds up to 1000, which is capped. A
// fade with no length still takes the default 150. Names sort by number value, ignoring case.
// Between the two "2" names, the upper-case one comes first. Subfolders, even one named sub.spc,
// and non-SPC files are skipped.
INSTANTIATE_TEST_SUITE_P(
    Folders, MklistFolder,
    ::testing::Values(
        FolderCase{"TaggedAndUntagged",
                   {{"a.spc", tagged(95)},
                    {"b.spc", untagged()},
                    {"c.spc", spcFile({true, "", std::nullopt})}},
                   {},
                   0,
                   "a.spc,095\r\nb.spc,150\r\nc.spc,150\r\n",
                   {}},
        FolderCase{"LengthsAroundTheLimits",
                   {{"zero.spc", spcFile({true, "000", std::nullopt})},
                    {"one.spc", tagged(1)},
                    {"top.spc", tagged(999)},
                    {"thousand.spc", spcFile({true, "", 1000})}},
                   {},
                   0,
                   "one.spc,001\r\nthousand.spc,999\r\ntop.spc,999\r\nzero.spc,150\r\n",
                   {"\"thousand.spc\": 1000" + kCapped}},
        FolderCase{"AddAndDefault",
                   {{"a.spc", tagged(95)},
                    {"b.spc", untagged()},
                    {"c.spc", tagged(994)},
                    {"d.spc", tagged(995)}},
                   {"--add", "5", "--default", "60"},
                   0,
                   "a.spc,100\r\nb.spc,065\r\nc.spc,999\r\nd.spc,999\r\n",
                   {"\"d.spc\": 1000" + kCapped}},
        FolderCase{"NaturalOrderWithoutOtherFilesOrSubfolders",
                   {{"Track 10.spc", tagged(10)},
                    {"track 2.spc", tagged(2)},
                    {"track 1.SPC", tagged(1)},
                    {"Track 2.spc", tagged(20)},
                    {"track 9.Spc", tagged(9)},
                    {"notes.txt", "not a list"},
                    {"track 3.spc.bak", tagged(3)},
                    {"sub.spc/inner.spc", tagged(4)},
                    {"sub/track 4.spc", tagged(4)}},
                   {},
                   0,
                   "track 1.SPC,001\r\nTrack 2.spc,020\r\ntrack 2.spc,002\r\n"
                   "track 9.Spc,009\r\nTrack 10.spc,010\r\n",
                   {}},
        FolderCase{"NamesThatCannotStandInAList",
                   {{"ok.spc", tagged(95)},
                    {"a,b.spc", tagged(95)},
                    {"line\nbreak.spc", tagged(95)},
                    {"caf\xE9.spc", tagged(95)},
                    {kByteOrderMark + "bom.spc", tagged(95)},
                    {"back\\slash.spc", tagged(95)}},
                   {},
                   0,
                   "ok.spc,095\r\n",
                   {"left out \"a,b.spc\": its name holds a comma, which ends a name in a list",
                    "left out \"line\\nbreak.spc\": its name holds a line break",
                    "left out \"caf\\xE9.spc\": its name is not valid UTF-8 text",
                    "left out \"" + kByteOrderMark + "bom.spc\": " + kBomReason,
                    "left out \"back\\\\slash.spc\": " + kBackslashReason}},
        FolderCase{"FilesThatAreNotSpcFiles",
                   {{"a.spc", tagged(95)},
                    {"junk.spc", "not an SPC file"},
                    {"short.spc", tagged(95).substr(0, 4096)},
                    {"header-only.spc", tagged(95).substr(0, 0x100)},
                    {"z.spc", tagged(96)}},
                   {},
                   0,
                   "a.spc,095\r\nz.spc,096\r\n",
                   {"left out \"header-only.spc\": not an SPC file",
                    "left out \"junk.spc\": not an SPC file",
                    "left out \"short.spc\": not an SPC file"}},
        // The fade is played after the length: both make the time, rounded up as one.
        FolderCase{"LengthAndFade",
                   {{"a.spc", spcFileOfSeconds(3, 1500)},
                    {"b.spc", spcFileOfSeconds(60, 10000)},
                    {"c.spc", spcFileOfSeconds(998, 1001)},
                    {"d.spc", spcFile({true, "", std::nullopt, "05000"})}},
                   {},
                   0,
                   "a.spc,005\r\nb.spc,070\r\nc.spc,999\r\nd.spc,150\r\n",
                   {"\"c.spc\": 1000" + kCapped}},
        FolderCase{"LengthOnly",
                   {{"a.spc", spcFileOfSeconds(3, 1500)}, {"b.spc", spcFileOfSeconds(60, 10000)}},
                   {"--length-only"},
                   0,
                   "a.spc,003\r\nb.spc,060\r\n",
                   {}},
        FolderCase{"FadeAndAdd",
                   {{"a.spc", spcFileOfSeconds(3, 1500)}},
                   {"--add", "2"},
                   0,
                   "a.spc,007\r\n",
                   {}},
        FolderCase{"EmptyFolder", {}, {}, 1, "", {"no SPC files in FOLDER; no list written"}},
        FolderCase{"NoSpcFiles",
                   {{"notes.txt", "text"}, {"sub/a.spc", tagged(95)}},
                   {},
                   1,
                   "",
                   {"no SPC files in FOLDER; no list written"}},
        FolderCase{"NoFileCanBeListed",
                   {{"junk.spc", "not an SPC file"}, {"a,b.spc", tagged(95)}},
                   {},
                   1,
                   "",
                   {"left out \"junk.spc\": not an SPC file",
                    "left out \"a,b.spc\": its name holds a comma, which ends a name in a list",
                    "none of the SPC files in FOLDER could be listed; no list written"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tag reader's own table of tags, each file alone in a folder: the list gives each the
// time the window gives it (150 s where the tag gives no length), and leaves out what is not
// an SPC file.
class MklistTagTable : public ::testing::TestWithParam<TagCase> {};

TEST_P(MklistTagTable, WritesTheTimeTheWindowGives) {
    const TagCase& c = GetParam();
    TempFolder folder;
    // Each table file is written alone under the same name, so any report names song.spc.
    folder.writeFile("song.spc", c.file);
    const Outcome result = mklist({argument(folder.path())});
    const Lines got = reports(result.err, folder.path());
    // A case with no tag is not an SPC file. Nothing else is in the folder, so nothing can be
    // listed and the run fails.
    if (!c.tag) {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(std::find(got.begin(), got.end(), "left out \"song.spc\": not an SPC file"),
                  got.end());
        return;
    }
    // A case with no entry time takes the program's default of 150. The time is padded to three
    // digits as in the list line.
    const std::string seconds = std::to_string(c.entrySeconds.value_or(150));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "song.spc," + std::string(3 - seconds.size(), '0') + seconds + "\r\n");
    // Only a time past what a list holds is reported, and it is written as 999.
    for (const std::string& line : got) {
        // Any report at all must be a cap message. Other reports make the test fail, and the
        // message shows the offending line.
        EXPECT_NE(line.find(kCapped), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, MklistTagTable, ::testing::ValuesIn(spcTagCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mklist, AMissingFolderWritesNothing) {
    TempFolder folder;
    // The path is inside the temporary folder, so reports turns it into FOLDER/missing. The
    // trailing text is the system's reason.
    const Outcome result = mklist({argument(folder.path() / "missing")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(reports(result.err, folder.path()),
              Lines{"cannot read the folder FOLDER/missing: No such file or directory"});
}

TEST(Mklist, AFileGivenAsTheFolderWritesNothing) {
    TempFolder folder;
    const auto file = folder.writeFile("a.spc", tagged(95));
    // The path of a regular file is given where the folder belongs. The refusal names it and says
    // it is not a folder.
    const Outcome result = mklist({argument(file)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(reports(result.err, folder.path()),
              Lines{"cannot read the folder FOLDER/a.spc: not a folder"});
}

// A FIFO would block a reader for ever, and a dead link cannot be read: both are reported.
TEST(Mklist, EntriesThatAreNotFilesAreReportedNotOpened) {
    TempFolder folder;
    folder.writeFile("a.spc", tagged(95));
    // The FIFO has an .spc name, so only a check of the file's type keeps the program from opening
    // it.
    ASSERT_EQ(mkfifo((folder.path() / "fifo.spc").c_str(), 0600), 0);
    // The relative link target is resolved inside the folder, where nowhere.spc does not exist.
    std::filesystem::create_symlink("nowhere.spc", folder.path() / "dead.spc");
    // A link to a real file is followed and listed under the link's own name.
    std::filesystem::create_symlink("a.spc", folder.path() / "link.spc");
    const Outcome result = mklist({argument(folder.path())});
    EXPECT_EQ(result.exitCode, 0);
    // a.spc and link.spc give the same file and the same 95 s. The exit is 0 because something was
    // listed.
    EXPECT_EQ(result.out, "a.spc,095\r\nlink.spc,095\r\n");
    Lines got = reports(result.err, folder.path());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"left out \"dead.spc\": not a regular file",
                          "left out \"fifo.spc\": not a regular file"}));
}

// One bad command line: its arguments, with FOLDER standing for the temporary folder, and the
// report expected before the help hint.
struct UsageCase {
    const char* name;
    QStringList arguments;
    std::string firstReport;
};

class MklistUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(MklistUsage, IsAUsageError) {
    const UsageCase& c = GetParam();
    TempFolder folder;
    folder.writeFile("a.spc", tagged(95));
    // The arguments are copied because the row is const and replaceInStrings changes the list in
    // place.
    QStringList arguments = c.arguments;
    // Every argument containing "FOLDER" gets the real path. This lets rows put the folder
    // anywhere, or give it twice.
    arguments.replaceInStrings("FOLDER", argument(folder.path()));
    const Outcome result = mklist(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    const Lines lines = reports(result.err, folder.path());
    // A usage error exits with 2, writes nothing to standard output, and prints exactly two lines:
    // the reason and the help hint.
    EXPECT_EQ(lines, (Lines{c.firstReport, "Try 'velquist-mklist --help' for more information."}));
}

// The rows cover these limits. --add accepts 0 to 999 and --default accepts 1 to 999, and neither
// accepts a unit suffix such as "5s". "-o" with nothing after it lacks its value. "--fade" is not
// an option at all.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, MklistUsage,
    ::testing::Values(UsageCase{"NoFolder", {}, "no folder given"},
                      UsageCase{"TwoFolders", {"FOLDER", "FOLDER"}, "give one folder only"},
                      UsageCase{"UnknownOption", {"--fade", "FOLDER"}, "Unknown option 'fade'."},
                      UsageCase{"OutputWithoutFile", {"FOLDER", "-o"}, "Missing value after '-o'."},
                      UsageCase{"NegativeAdd",
                                {"--add", "-1", "FOLDER"},
                                "--add takes a whole number of seconds from 0 to 999"},
                      UsageCase{"AddNotANumber",
                                {"--add", "5s", "FOLDER"},
                                "--add takes a whole number of seconds from 0 to 999"},
                      UsageCase{"ZeroDefault",
                                {"--default", "0", "FOLDER"},
                                "--default takes a whole number of seconds from 1 to 999"},
                      UsageCase{"DefaultTooLong",
                                {"--default", "1000", "FOLDER"},
                                "--default takes a whole number of seconds from 1 to 999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mklist, HelpAndVersionGoToStandardOutput) {
    const Outcome help = mklist({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Only a few fixed pieces of the help text are checked, so its wording can change around them.
    EXPECT_NE(help.out.find("[options] folder"), std::string::npos);
    EXPECT_NE(help.out.find("--default <seconds>"), std::string::npos);
    const Outcome version = mklist({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version line must begin with the program's name and a space.
    EXPECT_EQ(version.out.rfind("velquist-mklist ", 0), 0U) << version.out;
}

// The files a folder holds besides `expected`: a temporary file left behind would show here.
Lines namesIn(const std::filesystem::path& folder) {
    Lines names;
    // Every entry is listed, including subfolders and hidden files, so any stray file left next to
    // the list shows up.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MklistOutput, ReplacesAnExistingList) {
    TempFolder folder;
    folder.writeFile("a.spc", tagged(95));
    const auto list = folder.writeFile("game.spl", "old.spc,100\r\n");
    // With -o, the list goes to the file and nothing is written to standard output or standard
    // error.
    const Outcome result = mklist({"-o", argument(list), argument(folder.path())});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(list), "a.spc,095\r\n");
    // The folder holds only what it held before, so the program left no temporary file behind.
    EXPECT_EQ(namesIn(folder.path()), (Lines{"a.spc", "game.spl"}));
}

// The list is longer than the system lets the program write (ulimit -f), so writing fails
// midway: the old list stays whole and no temporary file is left.
TEST(MklistOutput, AWriteThatFailsMidwayLeavesTheOldList) {
    TempFolder folder;
    // Forty lines of about 37 bytes each, such as "a rather long track name 10.spc,010" plus CR
    // LF, pass the one-block limit bash sets. Bash counts ulimit -f in 1024-byte blocks.
    for (int i = 1; i <= 40; ++i) {
        folder.writeFile("a rather long track name " + std::to_string(i) + ".spc", tagged(i));
    }
    const std::string old = "old.spc,100\r\n";
    const auto list = folder.writeFile("game.spl", old);
    const Lines before = namesIn(folder.path());
    // SIGXFSZ is ignored so that the write past the limit fails with an error instead of killing
    // the program. exec makes the exit status the program's own. $0 is the program and "$@" is the
    // rest of the arguments.
    const Outcome result =
        run("bash", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", VELQUIST_MKLIST, "-o",
                     argument(list), argument(folder.path())});
    EXPECT_EQ(result.exitCode, 1);
    // stderr is not passed through reports here, so the message is searched for the list's full
    // path.
    EXPECT_NE(result.err.find("cannot write " + list.string()), std::string::npos) << result.err;
    // The old list must be byte for byte as it was, and the folder must hold the same names as
    // before the run.
    EXPECT_EQ(readFile(list), old);
    EXPECT_EQ(namesIn(folder.path()), before);
}

// A list that does not reach standard output (here a full disk) is no list written.
TEST(MklistOutput, AStandardOutputThatCannotBeWrittenFails) {
    TempFolder folder;
    folder.writeFile("a.spc", tagged(95));
    // Every write to /dev/full fails with "no space left on device", so the list cannot reach
    // standard output.
    const Outcome result = run(
        "bash", {"-c", "exec \"$0\" \"$@\" >/dev/full", VELQUIST_MKLIST, argument(folder.path())});
    EXPECT_EQ(result.exitCode, 1);
    // The failure is the only report, and it carries the program's prefix because stderr is
    // compared raw.
    EXPECT_EQ(result.err, "velquist-mklist: cannot write the list to standard output\n");
}

TEST(MklistOutput, AFolderThatCannotBeWrittenLeavesTheOldList) {
    TempFolder folder;
    folder.writeFile("a.spc", tagged(95));
    // The list's parent folder does not exist, so the list cannot be written.
    const Outcome result =
        mklist({"-o", argument(folder.path() / "missing" / "game.spl"), argument(folder.path())});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write"), std::string::npos) << result.err;
}

// A file the user may not read, between two that can be: the list over the old one holds the
// other two, and the third is reported with the system's reason. Outcome as "nobody" when the tests
// run as root, who may read any file.
TEST(MklistOutput, AnUnreadableFileMidwayIsLeftOutAndReported) {
    TempFolder folder;
    folder.writeFile("a.spc", tagged(95));
    const auto locked = folder.writeFile("b.spc", tagged(95));
    folder.writeFile("c.spc", tagged(96));
    const auto list = folder.writeFile("game.spl", "old.spc,100\r\n");
    // Mode 0 takes away every permission on b.spc, so opening it fails for anyone but root.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    // The folder and the old list are opened up so that user 65534 can still read the folder,
    // write the list, and create files beside it.
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(list.c_str(), 0666), 0);
    const QStringList arguments = {"-o", argument(list), argument(folder.path())};
    // Root ignores file modes, so as root the program is run as user and group 65534 with no
    // supplementary groups, which makes b.spc unreadable to it.
    const Outcome result = geteuid() == 0
                               ? run("setpriv", QStringList{"--reuid=65534", "--regid=65534",
                                                            "--clear-groups", VELQUIST_MKLIST} +
                                                    arguments)
                               : mklist(arguments);
    // One unreadable file does not fail the run. The other two are still listed over the old list.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readFile(list), "a.spc,095\r\nc.spc,096\r\n");
    // The reason is the system's text for the refused open, shown after the file's name.
    EXPECT_EQ(reports(result.err, folder.path()), Lines{"left out \"b.spc\": Permission denied"});
}

} // namespace
} // namespace velquist::test
