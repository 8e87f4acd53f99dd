/*
 * Checks the native file system that makeNativeSystem gives against real files, each test in its
 * own TempFolder: which paths count as ordinary files, reading a whole file or only its start with
 * the system's error text, listing a folder's files, and getting or setting the current and
 * program folders. Table rows hold a path function rather than a path, so each row's files are
 * made inside that test's folder when the test body runs. Tests that change the current directory
 * put it back afterwards, and one permission test reads from a forked child that gives up root.
 */
#include "platform/system.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velquist {
namespace {

namespace fs = std::filesystem;

class NativeFiles : public ::testing::Test {
protected:
    // gtest builds a new fixture object for every test, so each test gets a System of its own.
    std::unique_ptr<System> system = makeNativeSystem();
    test::TempFolder folder;
};

// --- The file lookup ----------------------------------------------------------------------

struct LookupCase {
    // Also becomes the test's name suffix through the naming lambda at the end of the
    // instantiation.
    const char* name;
    // A captureless lambda converts to this plain function pointer; it is called inside the test
    // with the test's own folder.
    std::string (*path)(const test::TempFolder&);
    // The answer isOrdinaryFile is expected to give for the built path.
    bool ordinaryFile;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const LookupCase& row, std::ostream* out) {
    *out << row.name;
}

class FileLookup : public NativeFiles, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FileLookup, FindsOrdinaryFilesOnly) {
    // The path is built here, at test time, so files the row creates exist only for this run.
    EXPECT_EQ(system->files().isOrdinaryFile(GetParam().path(folder)), GetParam().ordinaryFile);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileLookup,
    ::testing::Values(
        LookupCase{"OrdinaryFile",
                   [](const test::TempFolder& f) { return f.writeFile("a.spc", "x").string(); },
                   true},
        LookupCase{"EmptyFile",
                   [](const test::TempFolder& f) { return f.writeFile("e.spc", "").string(); },
                   true},
        LookupCase{"LinkToFile",
                   [](const test::TempFolder& f) {
                       // The link's target is a real file and the expected answer is true, so the
                       // lookup has to follow the link rather than judge the link itself.
                       fs::create_symlink(f.writeFile("t.spc", "x"), f.path() / "l.spc");
                       return (f.path() / "l.spc").string();
                   },
                   true},
        LookupCase{"Folder", [](const test::TempFolder& f) { return f.makeFolder("sub").string(); },
                   false},
        // Playing before any list is open looks up the current directory followed by "/".
        LookupCase{"FolderWithFinalSlash",
                   [](const test::TempFolder& f) { return f.path().string() + "/"; }, false},
        LookupCase{"Missing",
                   [](const test::TempFolder& f) { return (f.path() / "none.spc").string(); },
                   false},
        LookupCase{"Empty", [](const test::TempFolder&) { return std::string(); }, false},
        // The NUL would end the path at "a.spc", which exists.
        LookupCase{"NulInPath",
                   [](const test::TempFolder& f) {
                       // The explicit length 3 keeps the NUL and ".x" in the string; a plain
                       // literal would stop at the NUL.
                       return f.writeFile("a.spc", "x").string() + std::string("\0.x", 3);
                   },
                   false},
        LookupCase{"PathOf5000Characters",
                   [](const test::TempFolder& f) {
                       // One 5000-character name is longer than Linux allows for a single name or
                       // a whole path, so the lookup must simply answer false.
                       return f.path().string() + "/" + std::string(5000, 'a');
                   },
                   false},
        LookupCase{"DeviceIsNotAnOrdinaryFile",
                   [](const test::TempFolder&) { return std::string("/dev/null"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reading a file -----------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string (*path)(const test::TempFolder&);
    bool ok;
    // Holds the expected bytes when ok is true, else the expected reason text; the test also
    // checks that the other field comes back empty.
    std::string bytesOrReason;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class FileReading : public NativeFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FileReading, GivesBytesOrTheSystemsReason) {
    const auto contents = system->files().readFile(GetParam().path(folder));
    // ASSERT stops the test on a wrong ok, so the field checks below never compare the wrong
    // field; the streamed reason shows the system's message on failure.
    ASSERT_EQ(contents.ok, GetParam().ok) << contents.reason;
    if (contents.ok) {
        EXPECT_EQ(contents.bytes, GetParam().bytesOrReason);
        EXPECT_EQ(contents.reason, "");
    } else {
        EXPECT_EQ(contents.reason, GetParam().bytesOrReason);
        EXPECT_EQ(contents.bytes, "");
    }
}

// Bigger than one read of the file, with every byte value in it.
std::string largeContent() {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) {
        // Since 7 and 256 share no factor, i * 7 % 256 runs through all 256 values; for example i
        // = 37 gives 259 % 256 = 3.
        bytes += static_cast<char>(i * 7 % 256);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileReading,
    ::testing::Values(
        ReadCase{"ListFile",
                 [](const test::TempFolder& f) {
                     // The CRLF endings must come back unchanged, as the read is byte for byte.
                     return f.writeFile("l.spl", "a.spc,120\r\nb.spc,245\r\n").string();
                 },
                 true, "a.spc,120\r\nb.spc,245\r\n"},
        ReadCase{"EmptyFile",
                 [](const test::TempFolder& f) { return f.writeFile("e", "").string(); }, true, ""},
        ReadCase{"BinaryWithNuls",
                 [](const test::TempFolder& f) {
                     // The length 5 keeps both NULs; the expectation is built the same way so that
                     // it matches.
                     return f.writeFile("b", std::string("\0\xff\r\n\0", 5)).string();
                 },
                 true, std::string("\0\xff\r\n\0", 5)},
        ReadCase{
            "LargeFile",
            [](const test::TempFolder& f) { return f.writeFile("big", largeContent()).string(); },
            true, largeContent()},
        ReadCase{"Missing",
                 [](const test::TempFolder& f) { return (f.path() / "none.spl").string(); }, false,
                 std::strerror(ENOENT)},
        ReadCase{"Folder", [](const test::TempFolder& f) { return f.path().string(); }, false,
                 std::strerror(EISDIR)},
        ReadCase{"NulInPath",
                 [](const test::TempFolder& f) {
                     // A single trailing NUL; the expected reason is EINVAL's text, not the
                     // contents of "a".
                     return f.writeFile("a", "x").string() + std::string("\0", 1);
                 },
                 false, std::strerror(EINVAL)},
        ReadCase{"PathOf5000Characters",
                 [](const test::TempFolder& f) {
                     // Expected to fail with the system's ENAMETOOLONG text rather than be cut
                     // short.
                     return f.path().string() + "/" + std::string(5000, 'a');
                 },
                 false, std::strerror(ENAMETOOLONG)},
        ReadCase{"Device", [](const test::TempFolder&) { return std::string("/dev/null"); }, false,
                 "Not an ordinary file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A list file may hold up to kLargestReadableFile bytes; a larger file is not read at all.
// (The files are sparse: they take no room on the disk.)
TEST_F(NativeFiles, ReadsUpToTheSizeLimitAndRefusesMore) {
    const auto atLimit = folder.writeFile("at limit.spl", "");
    // resize_file pads with zero bytes, so the file reads as exactly kLargestReadableFile NULs and
    // is still accepted.
    fs::resize_file(atLimit, kLargestReadableFile);
    const FileContents read = system->files().readFile(atLimit.string());
    EXPECT_TRUE(read.ok);
    EXPECT_FALSE(read.tooLarge);
    EXPECT_EQ(read.bytes.size(), kLargestReadableFile);

    const auto overLimit = folder.writeFile("over limit.spl", "");
    // One byte over: refused whole, with tooLarge set, ok false and no bytes.
    fs::resize_file(overLimit, kLargestReadableFile + 1);
    const FileContents refused = system->files().readFile(overLimit.string());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_TRUE(refused.bytes.empty());
}

// The start of a file is read whatever its size, and no more of it: an SPC file's tags lie at
// its start, and an entry's file may be larger than any list.
TEST_F(NativeFiles, ReadsOnlyTheStartOfAFile) {
    const auto large = folder.writeFile("large.spc", "SNES");
    // One byte more than readFile accepts, yet readFileStart still reads it.
    fs::resize_file(large, kLargestReadableFile + 1);
    const FileContents start = system->files().readFileStart(large.string(), 100);
    EXPECT_TRUE(start.ok);
    // The bytes after "SNES" are the zeros added by resize_file: 4 + 96 = 100 requested bytes.
    EXPECT_EQ(start.bytes, std::string("SNES") + std::string(96, '\0'));

    const auto small = folder.writeFile("small.spc", "SNES");
    // A file shorter than the count gives what it has, with no padding.
    EXPECT_EQ(system->files().readFileStart(small.string(), 100).bytes, "SNES");
    EXPECT_TRUE(system->files().readFileStart(small.string(), 0).bytes.empty());

    const auto pipe = folder.path() / "pipe.spc";
    // A FIFO is refused by readFileStart too, with the same reason text that readFile gives.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    const FileContents fromPipe = system->files().readFileStart(pipe.string(), 100);
    EXPECT_FALSE(fromPipe.ok);
    EXPECT_EQ(fromPipe.reason, "Not an ordinary file");
}

// A folder's ordinary files, links to them among them; not its subfolders, links to folders,
// pipes or dead links.
TEST_F(NativeFiles, ListsTheOrdinaryFilesOfAFolder) {
    folder.writeFile("music/a.spc", "a");
    folder.writeFile("music/sub/b.spc", "b");
    const fs::path music = folder.path() / "music";
    // Points at a file, so it is listed.
    fs::create_symlink(music / "a.spc", music / "link.spc");
    // Points at a folder, so it is left out even though its name ends in ".spc".
    fs::create_symlink(music / "sub", music / "folder-link.spc");
    fs::create_symlink(music / "missing.spc", music / "dead.spc");
    ASSERT_EQ(mkfifo((music / "pipe.spc").c_str(), 0600), 0) << std::strerror(errno);

    FolderFiles listed = system->files().listFiles(music.string());
    ASSERT_TRUE(listed.ok) << listed.reason;
    // Sorted so the check does not depend on the order in which listFiles returns names.
    std::sort(listed.names.begin(), listed.names.end());
    // Bare names come back, not paths joined to the folder.
    EXPECT_EQ(listed.names, (std::vector<std::string>{"a.spc", "link.spc"}));

    const FolderFiles missing = system->files().listFiles((music / "none").string());
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.reason, std::strerror(ENOENT));
    // A file given as the folder fails with ENOTDIR's text.
    const FolderFiles aFile = system->files().listFiles((music / "a.spc").string());
    EXPECT_FALSE(aFile.ok);
    EXPECT_EQ(aFile.reason, std::strerror(ENOTDIR));
}

// A named pipe with no writer would block a plain open() for good.
TEST_F(NativeFiles, NamedPipeIsRefusedWithoutWaiting) {
    const auto pipe = folder.path() / "pipe.spl";
    // Nothing ever opens the write end, so a blocking open would hang this test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    const auto contents = system->files().readFile(pipe.string());
    EXPECT_FALSE(contents.ok);
    EXPECT_EQ(contents.reason, "Not an ordinary file");
}

// Reads `path` as the unprivileged user "nobody" when the tests run as root, who may read
// any file: a child process gives up root first.
FileContents readWithoutPrivileges(System& system, const std::string& path) {
    // Not root: the permission bits already apply to this process.
    if (geteuid() != 0) {
        return system.files().readFile(path);
    }
    int fds[2];
    if (pipe(fds) != 0) {
        // The text matches no errno message, so the permission test fails visibly.
        return {false, {}, "pipe failed"};
    }
    // If fork fails, this process reads no answer and the empty answer below is reported.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string answer = "no privileges dropped";
        // The group is dropped first, because after setuid the process may no longer change its
        // group.
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            const auto contents = system.files().readFile(path);
            // The answer is '1' or '0' for ok, then the reason; bytes are not sent back.
            answer = (contents.ok ? "1" : "0") + contents.reason;
        }
        [[maybe_unused]] const auto written = write(fds[1], answer.data(), answer.size());
        // _exit leaves without running the copied process's exit handlers and destructors, so the
        // child does no test teardown.
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or read below never sees end of file and
    // waits for good.
    close(fds[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    waitpid(child, nullptr, 0);
    // Anything else, such as "no privileges dropped" or an empty answer, becomes a failure whose
    // reason starts with "child: ".
    if (answer.empty() || (answer[0] != '0' && answer[0] != '1')) {
        return {false, {}, "child: " + answer};
    }
    // For example, "0Permission denied" gives ok false with the reason "Permission denied".
    return {answer[0] == '1', {}, answer.substr(1)};
}

TEST_F(NativeFiles, FileWithoutReadPermissionGivesTheReason) {
    // Others may only search the folder, which is enough to open the file by name; the file itself
    // then gets no permissions at all.
    fs::permissions(folder.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto file = folder.writeFile("secret.spl", "x");
    fs::permissions(file, fs::perms::none);
    const auto contents = readWithoutPrivileges(*system, file.string());
    EXPECT_FALSE(contents.ok);
    EXPECT_EQ(contents.reason, std::strerror(EACCES));
}

// --- Folders ------------------------------------------------------------------------------

class CurrentDirectory : public NativeFiles {
protected:
    // The current directory belongs to the whole process and so outlives one test; it is saved
    // here and restored in TearDown.
    void SetUp() override { saved = fs::current_path(); }
    void TearDown() override { fs::current_path(saved); }
    fs::path saved;
};

TEST_F(CurrentDirectory, FollowsSetCurrentDirectory) {
    const auto sub = folder.makeFolder("list folder");
    ASSERT_TRUE(system->files().setCurrentDirectory(sub.string()));
    EXPECT_EQ(system->files().currentDirectory(), sub.string());
    EXPECT_TRUE(
        system->files().isOrdinaryFile(folder.writeFile("list folder/a.spc", "x").string()));
    // A relative name is looked up from the folder set above.
    EXPECT_TRUE(system->files().isOrdinaryFile("a.spc"))
        << "relative paths start at the new folder";
}

TEST_F(CurrentDirectory, RootHasItsSlash) {
    ASSERT_TRUE(system->files().setCurrentDirectory("/"));
    // The root keeps its only slash, although other folders lose their final one.
    EXPECT_EQ(system->files().currentDirectory(), "/");
}

TEST_F(CurrentDirectory, HasNoFinalSlash) {
    ASSERT_TRUE(system->files().setCurrentDirectory(folder.path().string() + "/"));
    EXPECT_EQ(system->files().currentDirectory(), folder.path().string());
}

TEST_F(CurrentDirectory, FailedChangeKeepsTheFolder) {
    ASSERT_TRUE(system->files().setCurrentDirectory(folder.path().string()));
    EXPECT_FALSE(system->files().setCurrentDirectory((folder.path() / "missing").string()));
    EXPECT_FALSE(system->files().setCurrentDirectory(folder.writeFile("file", "x").string()));
    // A path with an embedded NUL is refused rather than cut short to "/".
    EXPECT_FALSE(system->files().setCurrentDirectory(std::string("/\0tmp", 5)));
    EXPECT_EQ(system->files().currentDirectory(), folder.path().string());
}

TEST_F(CurrentDirectory, LongerThanAFirstGuess) {
    // Deeper than the 256 bytes the lookup first makes room for.
    fs::path deep = folder.path();
    for (int i = 0; i < 12; ++i) {
        // 12 names of 40 letters, each with its slash, add 12 × 41 = 492 bytes to the folder's
        // path.
        deep /= std::string(40, static_cast<char>('a' + i));
    }
    fs::create_directories(deep);
    ASSERT_TRUE(system->files().setCurrentDirectory(deep.string()));
    EXPECT_EQ(system->files().currentDirectory(), deep.string());
}

TEST_F(NativeFiles, ProgramFolderHoldsThisTestProgram) {
    const auto programFolder = system->files().programFolder();
    // /proc/self/exe names the running test binary; canonical resolves links so that it compares
    // with the resolved folder.
    EXPECT_EQ(fs::path(programFolder), fs::canonical("/proc/self/exe").parent_path());
    // No final slash, unlike what the root folder keeps.
    EXPECT_NE(programFolder.back(), '/');
}

TEST_F(NativeFiles, PathsArePosix) {
    EXPECT_EQ(system->files().pathStyle(), PathStyle::Posix);
}

} // namespace
} // namespace velquist
