#pragma once

#include "form/start_arguments.h"

#include <string>
#include <vector>

namespace velquist::win32 {

/// The program's command line, after its own name: "--no-fade" turns the end fades off, "--"
/// ends the options, and every other argument is a list, in order. Each list is made a whole
/// path against the current folder now, before any list is opened, since opening a list
/// changes the current folder.
StartArguments<std::wstring> startArguments();

/// `path` made whole against the current folder; `path` itself when Windows cannot.
std::wstring wholePath(const std::wstring& path);

} // namespace velquist::win32
