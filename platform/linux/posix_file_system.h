#pragma once

// The file and folder services of a POSIX system, as the program's logic needs them.

#include "platform/platform_types.h"

#include <cstddef>
#include <string>

namespace velquist::linux_backend {

// The process's current directory, or "" when it cannot be named (it was removed).
std::string currentDirectory();

bool setCurrentDirectory(const std::string& folder);

// The folder of the running executable, or "" when /proc does not tell it.
std::string programFolder();

// True when `path` names an ordinary file (after following symbolic links).
bool isOrdinaryFile(const std::string& path);

// The whole content of the ordinary file at `path`, unless it holds more than
// kLargestReadableFile bytes.
FileContents readFile(const std::string& path);
// The first `bytes` bytes of an ordinary file, or all of it when it is shorter.
FileContents readFileStart(const std::string& path, std::size_t bytes);
// The ordinary files directly in `folder` (links count as what they lead to).
FolderFiles listFiles(const std::string& folder);

} // namespace velquist::linux_backend
