#include "core/paths.h"

#include <gtest/gtest.h>

namespace velquist {
namespace {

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

TEST_P(EntryPaths, JoinTheNameToTheDirectory) {
    EXPECT_EQ(joinEntryPath(GetParam().style, GetParam().directory, GetParam().name),
              GetParam().path);
}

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

} // namespace
} // namespace velquist
