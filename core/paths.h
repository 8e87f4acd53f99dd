#pragma once

#include "platform/platform_types.h"

#include <string>
#include <string_view>

namespace velquist {

// The path of an entry's file: the directory, one separator, then the name. The separator
// is always inserted, even after a root ("/" gives "//a.spc"). On POSIX systems a "\" in
// the name is read as "/", since lists written on Windows name "sub\a.spc".
std::string joinEntryPath(PathStyle style, std::string_view directory, std::string_view name);

// The folder part of a full path ("/music/a.spl" gives "/music", "/a.spl" gives "/").
std::string folderOf(PathStyle style, std::string_view path);

// The last part of a path, without its folder ("/music/a.spl" gives "a.spl").
std::string fileNameOf(PathStyle style, std::string_view path);

} // namespace velquist
