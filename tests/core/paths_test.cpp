/*
 * Checks the path helpers under both path styles. The helpers split a path into folder and file
 * name, join an entry name onto a directory, split a path into a root and its parts, join a
 * leading count of those parts back, and compare two names as each system does. Each group is a
 * parameterized table run through one test body, so a new case is one more row. The rows mark
 * where the styles part: in splitting, a backslash is an ordinary character under Posix, and only
 * Windows folds letter case.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velquist {
namespace {

// The expected folder keeps the separator as it was written ("C:/music" stays with slashes), and a
// folder that is a root keeps its trailing separator ("/" and "C:\\").
struct PathCase {
    PathStyle style;
    const char* path;
    const char* folder;
    const char* fileName;
};

class PathParts : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathParts, SplitIntoFolderAndName) {
    EXPECT_EQ(folderOf(GetParam().style, GetParam().path), GetParam().folder);
    EXPECT_EQ(fileNameOf(GetParam().style, GetParam().path), GetParam().fileName);
}

// Under Posix, "/a\\b.spl" splits at its only '/', so the backslash stays in the file name; under
// Windows either separator splits the path.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathParts,
    ::testing::Values(PathCase{PathStyle::Posix, "/music/games/list.spl", "/music/games",
                               "list.spl"},
                      PathCase{PathStyle::Posix, "/list.spl", "/", "list.spl"},
                      PathCase{PathStyle::Posix, "/a\\b.spl", "/", "a\\b.spl"},
                      PathCase{PathStyle::Windows, "C:\\music\\list.spl", "C:\\music", "list.spl"},
                      PathCase{PathStyle::Windows, "C:\\list.spl", "C:\\", "list.spl"},
                      PathCase{PathStyle::Windows, "C:/music/list.spl", "C:/music", "list.spl"}));

struct JoinCase {
    PathStyle style;
    const char* directory;
    const char* name;
    const char* path;
};

class EntryPaths : public ::testing::TestWithParam<JoinCase> {};

// One separator of the style is always added, even after a directory that already ends in one.
TEST_P(EntryPaths, JoinTheNameToTheDirectory) {
    EXPECT_EQ(joinEntryPath(GetParam().style, GetParam().directory, GetParam().name),
              GetParam().path);
}

// Backslashes in the entry name become the style's separator, so "sub\\a.spc" under "/music" gives
// "/music/sub/a.spc", but the directory is kept byte for byte ("/my\\dir"). A root directory gives
// a doubled separator ("//a.spc", "C:\\\\a.spc"), and an empty name still gets its separator.
INSTANTIATE_TEST_SUITE_P(
    Paths, EntryPaths,
    ::testing::Values(JoinCase{PathStyle::Posix, "/music", "a.spc", "/music/a.spc"},
                      JoinCase{PathStyle::Posix, "/music", "sub\\a.spc", "/music/sub/a.spc"},
                      JoinCase{PathStyle::Posix, "/", "a.spc", "//a.spc"},
                      JoinCase{PathStyle::Posix, "/my\\dir", "a.spc", "/my\\dir/a.spc"},
                      JoinCase{PathStyle::Posix, "/music", "", "/music/"},
                      JoinCase{PathStyle::Windows, "C:\\", "a.spc", "C:\\\\a.spc"},
                      JoinCase{PathStyle::Windows, "C:\\music", "sub\\a.spc",
                               "C:\\music\\sub\\a.spc"}));

// The joined path can differ from the path that was split: separators become the style's own and
// empty parts are gone.
struct SplitCase {
    const char* name;
    PathStyle style;
    const char* path;
    const char* root;
    std::vector<std::string> parts;
    // The path the root and all the parts join back to.
    const char* joined;
};

class SplitPaths : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPaths, SplitIntoRootAndPartsAndJoinBack) {
    const SplitCase& c = GetParam();
    const SplitPath split = splitPath(c.style, c.path);
    EXPECT_EQ(split.root, c.root);
    EXPECT_EQ(split.parts, c.parts);
    // Rejoins every part, so joined shows what a full split and join normalises; for example,
    // "//music//a.spc/" comes back as "/music/a.spc".
    EXPECT_EQ(joinParts(c.style, split.root, split.parts, split.parts.size()), c.joined);
}

// A drive root is "C:" with no separator. A share root is always written with backslashes, even
// when the path used slashes. A server without a share is a root by itself, and a path with
// neither a drive nor a share has an empty root. With no parts, the join gives the root plus one
// separator, except that "/" stays "/".
INSTANTIATE_TEST_SUITE_P(
    Paths, SplitPaths,
    ::testing::Values(SplitCase{"Posix",
                                PathStyle::Posix,
                                "/music/games/a.spc",
                                "/",
                                {"music", "games", "a.spc"},
                                "/music/games/a.spc"},
                      SplitCase{"PosixEmptyPartsDropped",
                                PathStyle::Posix,
                                "//music//a.spc/",
                                "/",
                                {"music", "a.spc"},
                                "/music/a.spc"},
                      SplitCase{"PosixBackslashIsPartOfAName",
                                PathStyle::Posix,
                                "/my\\dir/a.spc",
                                "/",
                                {"my\\dir", "a.spc"},
                                "/my\\dir/a.spc"},
                      SplitCase{"PosixRootAlone", PathStyle::Posix, "/", "/", {}, "/"},
                      SplitCase{"Drive",
                                PathStyle::Windows,
                                "C:\\music\\a.spc",
                                "C:",
                                {"music", "a.spc"},
                                "C:\\music\\a.spc"},
                      SplitCase{"DriveWithSlashes",
                                PathStyle::Windows,
                                "C:/music/a.spc",
                                "C:",
                                {"music", "a.spc"},
                                "C:\\music\\a.spc"},
                      SplitCase{"DriveRoot", PathStyle::Windows, "C:\\", "C:", {}, "C:\\"},
                      SplitCase{"Share",
                                PathStyle::Windows,
                                "\\\\server\\share\\m\\a.spc",
                                "\\\\server\\share",
                                {"m", "a.spc"},
                                "\\\\server\\share\\m\\a.spc"},
                      SplitCase{"ShareWithSlashes",
                                PathStyle::Windows,
                                "//server/share/a.spc",
                                "\\\\server\\share",
                                {"a.spc"},
                                "\\\\server\\share\\a.spc"},
                      SplitCase{"ShareAlone",
                                PathStyle::Windows,
                                "\\\\server\\share",
                                "\\\\server\\share",
                                {},
                                "\\\\server\\share\\"},
                      SplitCase{"ServerWithoutShare",
                                PathStyle::Windows,
                                "\\\\server",
                                "\\\\server",
                                {},
                                "\\\\server\\"},
                      SplitCase{"NoDrive",
                                PathStyle::Windows,
                                "\\music\\a.spc",
                                "",
                                {"music", "a.spc"},
                                "\\music\\a.spc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The common folder of several files is their first parts joined under the root.
TEST(JoinParts, TheFirstPartsUnderTheRoot) {
    // A count of 2 takes "a" and "b" and leaves out "c.spc"; a count of 0 gives the root alone,
    // which under Windows is "C:" with its separator added.
    const std::vector<std::string> parts{"a", "b", "c.spc"};
    EXPECT_EQ(joinParts(PathStyle::Posix, "/", parts, 2), "/a/b");
    EXPECT_EQ(joinParts(PathStyle::Posix, "/", parts, 0), "/");
    EXPECT_EQ(joinParts(PathStyle::Windows, "C:", parts, 2), "C:\\a\\b");
    EXPECT_EQ(joinParts(PathStyle::Windows, "C:", parts, 0), "C:\\");
}

struct NameCase {
    PathStyle style;
    const char* a;
    const char* b;
    bool same;
};

class SameNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SameNames, CompareAsTheSystemDoes) {
    EXPECT_EQ(sameName(GetParam().style, GetParam().a, GetParam().b), GetParam().same);
}

// Only ASCII letters fold: "a[" and "A{" differ even though '[' (0x5B) and '{' (0x7B) sit 0x20
// apart, like 'A' and 'a'. The names must match in length, so "Musi" is not the same as "Music".
INSTANTIATE_TEST_SUITE_P(Paths, SameNames,
                         ::testing::Values(NameCase{PathStyle::Posix, "Music", "Music", true},
                                           NameCase{PathStyle::Posix, "Music", "music", false},
                                           NameCase{PathStyle::Windows, "Music", "mUSIC", true},
                                           NameCase{PathStyle::Windows, "C:", "c:", true},
                                           NameCase{PathStyle::Windows, "Music", "Musi", false},
                                           // Only ASCII letters are folded: "É" and "é" stay apart.
                                           NameCase{PathStyle::Windows, "\xC3\x89", "\xC3\xA9",
                                                    false},
                                           NameCase{PathStyle::Windows, "a[", "A{", false}));

} // namespace
} // namespace velquist
