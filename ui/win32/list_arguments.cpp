#include "ui/win32/list_arguments.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <shellapi.h>

namespace velquist::win32 {

std::wstring wholePath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring whole(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, whole.data(), nullptr);
    if (length == 0 || length >= size) {
        return path;
    }
    whole.resize(length);
    return whole;
}

std::vector<std::wstring> listArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> lists;
    if (arguments == nullptr) {
        return lists;
    }
    // The first argument is the program's own name.
    for (int i = 1; i < count; ++i) {
        lists.push_back(wholePath(arguments[i]));
    }
    LocalFree(arguments);
    return lists;
}

} // namespace velquist::win32
