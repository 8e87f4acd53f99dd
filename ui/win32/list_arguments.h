#pragma once

#include <string>
#include <vector>

namespace velquist::win32 {

/// The lists named on the program's command line, in order: every argument after the program's
/// own name is a list (there are no options). Each is made a whole path against the current
/// folder now, before any list is opened, since opening a list changes the current folder.
std::vector<std::wstring> listArguments();

/// `path` made whole against the current folder; `path` itself when Windows cannot.
std::wstring wholePath(const std::wstring& path);

} // namespace velquist::win32
