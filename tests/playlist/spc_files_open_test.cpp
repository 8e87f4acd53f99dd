// SPC files and folders opened as the entries of a list that names them: which entries, in
// which order, under which names and times, which folder becomes current, and what is left
// out, in one message.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "playlist/spc_files_open.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velquist {
namespace {

using Strings = std::vector<std::string>;

// The header of an SPC file with a text ID666 tag: `seconds` (three characters) and `fade`
// (five digits, in ms); no tag at all when `seconds` is empty.
std::string spcFile(const std::string& seconds, const std::string& fade = "00000") {
    // A 0x100-byte header of zeros, with the signature text written over its first 33 bytes.
    std::string bytes(0x100, '\0');
    bytes.replace(0, 33, "SNES-SPC700 Sound File Data v0.30");
    bytes[0x21] = 26;
    bytes[0x22] = 26;
    // This byte is the only one in the header that differs between a tagged file (26) and an
    // untagged one (27).
    bytes[0x23] = seconds.empty() ? 27 : 26;
    bytes[0x24] = 30;
    if (!seconds.empty()) {
        // The three-character seconds sit at 0xA9 and the five-digit fade right after them at
        // 0xAC. Both are written only for a tagged file.
        bytes.replace(0xA9, 3, seconds);
        bytes.replace(0xAC, 5, fade);
    }
    return bytes;
}

// One table row: the paths that exist on the recording platform, the request, and the entries,
// current folder and message expected afterwards.
struct OpenCase {
    const char* name;
    PathStyle style;
    // Each path here is registered both as an ordinary file and with readable contents. A folder
    // exists only through `folders`, which lists the names it holds in the order the platform
    // returns them.
    std::map<std::string, std::string> files; // path -> bytes
    std::map<std::string, Strings> folders;   // path -> the files it holds
    Strings opened;                           // what the request names, in order
    Strings names;                            // the entries' names afterwards
    Strings times;                            // their times
    std::string currentDirectory;             // afterwards
    // Empty means no message at all is expected.
    Strings leftOut{};                        // the message's lines after its first
};

class OpenSpcFiles : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenSpcFiles, OpensAsAListNamingThem) {
    const OpenCase& c = GetParam();
    RecordingPlatform platform;
    platform.style = c.style;
    // The start folder belongs to none of the requests, so a row that opens nothing
    // ("NothingThatCanBeOpened") shows the current folder left unchanged.
    platform.cwd = c.style == PathStyle::Windows ? "C:\\start" : "/start";
    for (const auto& [path, bytes] : c.files) {
        platform.ordinaryFiles.insert(path);
        platform.fileContents[path] = {true, bytes, {}};
    }
    platform.folders = c.folders;
    WorkingState state;
    Form_Load(state);
    openSpcFiles(state, platform, c.opened);

    EXPECT_EQ(state.cmbSpc.items(), c.names);
    EXPECT_EQ(state.cmbTime.items(), c.times);
    EXPECT_EQ(platform.cwd, c.currentDirectory);
    Strings lines;
    // Every message is split on LF, so "Not opened:\n/m/gone.spc: ..." gives two lines, and a
    // message with no LF gives one.
    for (const std::string& text : platform.messageTexts()) {
        std::string::size_type at = 0;
        for (std::string::size_type end; (end = text.find('\n', at)) != std::string::npos;) {
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        lines.push_back(text.substr(at));
    }
    if (!c.leftOut.empty()) {
        // Everything left out must arrive in a single message headed "Not opened:", one line per
        // path, in the order the request named them.
        ASSERT_EQ(platform.messages.size(), 1u);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "Not opened:");
        EXPECT_EQ(Strings(lines.begin() + 1, lines.end()), c.leftOut);
    } else {
        // The first unexpected line is printed only on failure, when there is at least one line.
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
}

const std::string kTagged3 = spcFile("003", "01500"); // 3 s, then a fade of 1.5 s: 5 s
// The default fade of 00000 leaves the time as given: 090.
const std::string kTagged90 = spcFile("090");
// In the folder row the table expects "150" for this untagged file.
const std::string kUntagged = spcFile("");

// Folder files are sorted by their numbers and without regard to case: Track1, track2, track10.
// Names are relative to the nearest folder shared by every opened entry, and that folder becomes
// current. On Windows the common folder is found whatever the letter case, a path on another drive
// is left out, and a share's root keeps its trailing backslash.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenSpcFiles,
    testing::Values(
        OpenCase{"AFolderInNaturalOrder",
                 PathStyle::Posix,
                 {{"/m/game/track10.spc", kTagged90},
                  {"/m/game/track2.spc", kTagged3},
                  {"/m/game/Track1.SPC", kUntagged},
                  {"/m/game/notes.txt", "notes"}},
                 {{"/m/game", {"track10.spc", "notes.txt", "track2.spc", "Track1.SPC"}}},
                 {"/m/game"},
                 {"Track1.SPC", "track2.spc", "track10.spc"},
                 {"150", "005", "090"},
                 "/m/game"},
        OpenCase{"FilesInTheOrderGiven",
                 PathStyle::Posix,
                 {{"/m/b.spc", kTagged90}, {"/m/a.spc", kTagged3}},
                 {},
                 {"/m/b.spc", "/m/a.spc"},
                 {"b.spc", "a.spc"},
                 {"090", "005"},
                 "/m"},
        OpenCase{"NamedFromTheNearestCommonFolder",
                 PathStyle::Posix,
                 {{"/m/x/a.spc", kTagged3}, {"/m/y/z/b.spc", kTagged3}},
                 {},
                 {"/m/x/a.spc", "/m/y/z/b.spc"},
                 {"x/a.spc", "y/z/b.spc"},
                 {"005", "005"},
                 "/m"},
        OpenCase{"FilesAndAFolderTogether",
                 PathStyle::Posix,
                 {{"/m/a.spc", kTagged3}, {"/m/f/b.spc", kTagged90}},
                 {{"/m/f", {"b.spc"}}},
                 {"/m/f", "/m/a.spc"},
                 {"f/b.spc", "a.spc"},
                 {"090", "005"},
                 "/m"},
        OpenCase{"AtTheRoot",
                 PathStyle::Posix,
                 {{"/a.spc", kTagged3}, {"/m/b.spc", kTagged3}},
                 {},
                 {"/a.spc", "/m/b.spc"},
                 {"a.spc", "m/b.spc"},
                 {"005", "005"},
                 "/"},
        OpenCase{"WhatCannotBeOpenedIsNamedOnce",
                 PathStyle::Posix,
                 {{"/m/a.spc", kTagged3},
                  {"/m/notes.txt", "notes"},
                  {"/m/fake.spc", "not an SPC file at all"},
                  {"/m/a,b.spc", kTagged3},
                  {"/m/empty/readme.txt", "x"}},
                 {{"/m/empty", {"readme.txt"}}},
                 {"/m/notes.txt", "/m/fake.spc", "/m/empty", "/m/gone", "/m/a,b.spc", "/m/a.spc"},
                 {"a.spc"},
                 {"005"},
                 "/m",
                 {"/m/notes.txt: not an SPC file", "/m/fake.spc: not an SPC file",
                  "/m/empty: no SPC files in it", "/m/gone: No such file or directory",
                  "/m/a,b.spc: its name holds a comma, which ends a name in a list"}},
        OpenCase{"NothingThatCanBeOpened",
                 PathStyle::Posix,
                 {},
                 {{"/m/empty", {}}},
                 {"/m/empty"},
                 {},
                 {},
                 "/start",
                 {"/m/empty: no SPC files in it"}},
        OpenCase{"WindowsNamesFromTheCommonFolderWhateverTheirCase",
                 PathStyle::Windows,
                 {{"C:\\Music\\x\\a.spc", kTagged3}, {"c:\\music\\y\\b.spc", kTagged90}},
                 {},
                 {"C:\\Music\\x\\a.spc", "c:\\music\\y\\b.spc"},
                 {"x\\a.spc", "y\\b.spc"},
                 {"005", "090"},
                 "C:\\Music"},
        OpenCase{"AnotherDriveIsLeftOut",
                 PathStyle::Windows,
                 {{"C:\\m\\a.spc", kTagged3}, {"D:\\b.spc", kTagged3}},
                 {},
                 {"C:\\m\\a.spc", "D:\\b.spc"},
                 {"a.spc"},
                 {"005"},
                 "C:\\m",
                 {"D:\\b.spc: not on the same drive as C:\\m\\a.spc"}},
        OpenCase{
            "ANetworkShare",
            PathStyle::Windows,
            {{"\\\\server\\share\\m\\a.spc", kTagged3}, {"\\\\server\\share\\b.spc", kTagged3}},
            {},
            {"\\\\server\\share\\m\\a.spc", "\\\\server\\share\\b.spc"},
            {"m\\a.spc", "b.spc"},
            {"005", "005"},
            "\\\\server\\share\\"}),
    [](const auto& info) { return std::string(info.param.name); });

// The entries are appended after those the lists hold, and paired as a list's are.
TEST(OpenSpcFilesAfterAList, EntriesAreAppended) {
    RecordingPlatform platform;
    // A list with one entry is opened first, so the SPC file's entry has to come after it.
    platform.fileContents["/lists/l.spl"] = {true, "x.spc,010\r\n", {}};
    platform.ordinaryFiles.insert("/m/a.spc");
    platform.fileContents["/m/a.spc"] = {true, kTagged3, {}};
    MainForm form(platform);
    form.Form_Load();
    form.openList("/lists/l.spl");
    openSpcFiles(form.state(), platform, {"/m/a.spc"});
    EXPECT_EQ(form.state().cmbSpc.items(), (Strings{"x.spc", "a.spc"}));
    EXPECT_EQ(form.state().cmbTime.items(), (Strings{"010", "005"}));
    // Opening the list does not keep its own folder current: the SPC files' folder is current
    // afterwards.
    EXPECT_EQ(platform.cwd, "/m");
}

// Lists, SPC files and folders given together: each list on its own, each run of SPC files
// and folders as one request, in the order given.
TEST(OpenPaths, ListsBetweenRunsOfSpcFilesAndFolders) {
    RecordingPlatform platform;
    platform.fileContents["/lists/l.spl"] = {true, "x.spc,010\r\n", {}};
    // The path is taken as a copy, so each literal becomes a `std::string` key for the maps.
    for (const std::string path : {"/m/a.spc", "/m/f/b.spc", "/m/c.SPC"}) {
        platform.ordinaryFiles.insert(path);
        platform.fileContents[path] = {true, kTagged3, {}};
    }
    platform.folders["/m/f"] = {"b.spc"};
    MainForm form(platform);
    form.Form_Load();
    // The request is split into three parts: the run a.spc, then the list, then the run of /m/f,
    // c.SPC and gone.spc. Each run is named from its own common folder /m, which gives "f/b.spc"
    // and "c.SPC".
    form.openPaths({"/m/a.spc", "/lists/l.spl", "/m/f", "/m/c.SPC", "/m/gone.spc"});
    EXPECT_EQ(form.state().cmbSpc.items(), (Strings{"a.spc", "x.spc", "f/b.spc", "c.SPC"}));
    EXPECT_EQ(form.state().cmbTime.items(), (Strings{"005", "010", "005", "005"}));
    // Only the last run leaves something out, so a single message names the missing file.
    EXPECT_EQ(platform.messageTexts(),
              Strings{"Not opened:\n/m/gone.spc: No such file or directory"});
}

} // namespace
} // namespace velquist
