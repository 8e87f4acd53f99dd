#pragma once

// A process and the processes it started, on Windows: who they are and their windows.

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>

namespace velquist::win32 {

// When the process started, as a FILETIME in one number; 0 when it cannot be read.
std::uint64_t processCreationTime(HANDLE process);

// The visible, unowned top-level window highest in the Z order that belongs to the process
// `root` (which started at `rootCreation`) or to a process it started, directly or further
// down; nullptr when there is none. A process is only taken for a child when it started
// after its parent: Windows keeps a parent's number in its children after the parent has
// exited, and that number may since belong to another process.
HWND findProcessTreeWindow(DWORD root, std::uint64_t rootCreation);

// The process `root` (which started at `rootCreation`) and the processes it started, directly
// or further down, each taken for a child only as findProcessTreeWindow does.
std::set<DWORD> processTree(DWORD root, std::uint64_t rootCreation);
// The same, from the processes of `snapshot` (a tool help snapshot taken with
// TH32CS_SNAPPROCESS): so that the threads of the same snapshot can be matched with it.
std::set<DWORD> processTreeIn(HANDLE snapshot, DWORD root, std::uint64_t rootCreation);

// The full path of the process's executable, in capitals so that two spellings of one path
// compare equal; empty when it cannot be read (the process has ended, or is not ours to ask).
std::wstring processImageKey(DWORD process);

} // namespace velquist::win32
