/*
 * Reads the program's start arguments from the Windows command line and makes each list's path
 * whole against the current folder.
 */
#include "ui/win32/list_arguments.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <shellapi.h>

#include <algorithm>

namespace velquist::win32 {

std::wstring wholePath(const std::wstring& path) {
    // With a size of 0, the call returns the buffer length needed, NUL included.
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring whole(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, whole.data(), nullptr);
    // A result of size or more did not fit the buffer, so the path is kept as given.
    if (length == 0 || length >= size) {
        return path;
    }
    whole.resize(length);
    return whole;
}

StartArguments<std::wstring> startArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {};
    }
    // The first argument is the program's own name.
    const std::vector<std::wstring> given(arguments + std::min(count, 1), arguments + count);
    LocalFree(arguments);
    StartArguments<std::wstring> read = readStartArguments(given);
    for (std::wstring& list : read.lists) {
        list = wholePath(list);
    }
    return read;
}

} // namespace velquist::win32
