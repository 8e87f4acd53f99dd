#pragma once

#include "platform/platform_types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// The path of an entry's file: the directory, one separator, then the name. The separator
// is always inserted, even after a root ("/" gives "//a.spc"). On POSIX systems a "\" in
// the name is read as "/", since lists written on Windows name "sub\a.spc".
std::string joinEntryPath(PathStyle style, std::string_view directory, std::string_view name);

// The folder part of a full path ("/music/a.spl" gives "/music", "/a.spl" gives "/").
std::string folderOf(PathStyle style, std::string_view path);

// The last part of a path, without its folder ("/music/a.spl" gives "a.spl").
std::string fileNameOf(PathStyle style, std::string_view path);

// Whether `c` separates folders: "/", and on Windows "\" too.
bool isSeparator(PathStyle style, char c);

// The separator the system writes: "\" on Windows, "/" elsewhere.
char separatorOf(PathStyle style);

// A full path as its root (the drive, a network share's name, or "/") and its parts.
struct SplitPath {
    std::string root;
    std::vector<std::string> parts;
};

// `path` (a full path) split into its root and its parts; empty parts (separators side by
// side, a separator at the end) are dropped. A POSIX path's root is "/"; a Windows path's is
// its drive ("C:"), or the server and share of a network path ("\\server\share", written
// with "\" whichever separator it was given with), or nothing.
SplitPath splitPath(PathStyle style, std::string_view path);

// Whether two names (a root or a part) name the same thing as the system compares them:
// letter case aside (ASCII letters) on Windows, byte for byte elsewhere.
bool sameName(PathStyle style, std::string_view a, std::string_view b);

// The folder of the `count` first `parts` under `root`: "/a/b", "C:\a\b", or the root
// itself ("/", "C:\").
std::string joinParts(PathStyle style, const std::string& root,
                      const std::vector<std::string>& parts, std::size_t count);

} // namespace velquist
