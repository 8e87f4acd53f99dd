#pragma once

// The windows of a process and of the processes it started, on Windows.

#include <windows.h>

#include <cstdint>

namespace velquist::win32 {

// When the process started, as a FILETIME in one number; 0 when it cannot be read.
std::uint64_t processCreationTime(HANDLE process);

// The visible, unowned top-level window highest in the Z order that belongs to the process
// `root` (which started at `rootCreation`) or to a process it started, directly or further
// down; nullptr when there is none. A process is only taken for a child when it started
// after its parent: Windows keeps a parent's number in its children after the parent has
// exited, and that number may since belong to another process.
HWND findProcessTreeWindow(DWORD root, std::uint64_t rootCreation);

} // namespace velquist::win32
