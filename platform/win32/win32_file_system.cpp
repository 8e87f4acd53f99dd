#include "platform/win32/win32_file_system.h"

#include "platform/win32/shell_error_text.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velquist::win32 {
namespace {

// Closes a kernel handle when it goes out of scope.
class HandleCloser {
public:
    explicit HandleCloser(HANDLE handle) : handle_(handle) {}
    ~HandleCloser() { CloseHandle(handle_); }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    HANDLE handle_;
};

constexpr const char* kNotOrdinaryFile = "Not an ordinary file";

FileContents readFailure(std::string reason) {
    return {false, {}, std::move(reason)};
}

// The folder part of a full path; a drive root keeps its backslash ("C:\a.exe" gives "C:\").
std::wstring folderPart(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return path;
    }
    const bool atDriveRoot = separator == 2 && path[1] == L':';
    return path.substr(0, atDriveRoot ? separator + 1 : separator);
}

// Whether `path` names a device or a pipe rather than a file: the device namespace "\\.\"
// ("\\.\pipe\x", "\\.\COM1"), and "\\?\" unless a drive ("\\?\C:\") or a share
// ("\\?\UNC\") follows. Opening one may connect to a pipe's server or wait on a device.
bool namesDevice(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    if (path.rfind(L"\\\\.\\", 0) == 0) {
        return true;
    }
    if (path.rfind(L"\\\\?\\", 0) != 0) {
        return false;
    }
    const std::wstring_view rest = std::wstring_view(path).substr(4);
    const bool drive = rest.size() >= 3 && rest[1] == L':' && rest[2] == L'\\';
    const bool share = rest.size() >= 4 && (rest[0] == L'U' || rest[0] == L'u') &&
                       (rest[1] == L'N' || rest[1] == L'n') &&
                       (rest[2] == L'C' || rest[2] == L'c') && rest[3] == L'\\';
    return !drive && !share;
}

// Reads the file at `path`, a file on disk, up to `limit` bytes: all of it, or nothing when
// it is larger and `whole` is asked for; its first `limit` bytes otherwise.
FileContents readUpTo(const std::string& path, std::size_t limit, bool whole) {
    const std::optional<std::wstring> wide = toApiText(path);
    if (!wide || wide->empty()) {
        return readFailure("the name is not a valid file name");
    }
    // Only files on disk are read: a pipe or a device might never answer or never end,
    // and the window would wait for good.
    if (namesDevice(*wide)) {
        return readFailure(kNotOrdinaryFile);
    }
    const HANDLE file = CreateFileW(
        wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return readFailure(systemErrorText(GetLastError()));
    }
    const HandleCloser closer(file);
    // A device's name in any folder ("C:\\lists\\CON") opens the device.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        return readFailure(kNotOrdinaryFile);
    }

    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        return readFailure(systemErrorText(GetLastError()));
    }
    if (whole && static_cast<unsigned long long>(size.QuadPart) > limit) {
        return FileContents{false, {}, {}, true};
    }

    // Read to the end rather than trusting the size: the file may grow while we read.
    FileContents contents{true, {}, {}};
    contents.bytes.reserve(
        static_cast<std::size_t>(std::min<unsigned long long>(size.QuadPart, limit)));
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t wanted =
            whole ? sizeof chunk : std::min(sizeof chunk, limit - contents.bytes.size());
        if (wanted == 0) {
            return contents;
        }
        DWORD got = 0;
        if (!ReadFile(file, chunk, static_cast<DWORD>(wanted), &got, nullptr)) {
            return readFailure(systemErrorText(GetLastError()));
        }
        if (got == 0) {
            return contents;
        }
        if (got > limit - contents.bytes.size()) {
            return FileContents{false, {}, {}, true};
        }
        contents.bytes.append(chunk, got);
    }
}

} // namespace

std::string Win32FileSystem::currentDirectory() {
    std::wstring buffer;
    for (;;) {
        const DWORD needed = GetCurrentDirectoryW(0, nullptr);
        if (needed == 0) {
            return {};
        }
        buffer.resize(needed);
        const DWORD written = GetCurrentDirectoryW(needed, buffer.data());
        if (written < needed) {
            buffer.resize(written);
            return fromApiText(buffer);
        }
        // The directory changed to a longer one in between: ask again.
    }
}

bool Win32FileSystem::setCurrentDirectory(const std::string& folder) {
    const std::optional<std::wstring> wide = toApiText(folder);
    return wide && !wide->empty() && SetCurrentDirectoryW(wide->c_str()) != 0;
}

std::string Win32FileSystem::programFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD written = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (written == 0) {
            return {};
        }
        if (written < size) {
            buffer.resize(written);
            return fromApiText(folderPart(buffer));
        }
        buffer.resize(buffer.size() * 2); // cut short: try a larger buffer
    }
}

bool Win32FileSystem::isOrdinaryFile(const std::string& path) {
    const std::optional<std::wstring> wide = toApiText(path);
    if (!wide || wide->empty()) {
        return false;
    }
    // One exact name: "*" and "?" are not wildcards here but names no file can have.
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

FileContents Win32FileSystem::readFile(const std::string& path) {
    return readUpTo(path, kLargestReadableFile, true);
}

FileContents Win32FileSystem::readFileStart(const std::string& path, std::size_t bytes) {
    return readUpTo(path, bytes, false);
}

FolderFiles Win32FileSystem::listFiles(const std::string& folder) {
    const std::optional<std::wstring> wide = toApiText(folder);
    if (!wide || wide->empty()) {
        return {false, "the name is not a valid folder name", {}};
    }
    std::wstring pattern = *wide;
    if (pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return {false, systemErrorText(GetLastError()), {}};
    }
    FolderFiles listing{true, {}, {}};
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            listing.names.push_back(fromApiText(found.cFileName));
        }
    } while (FindNextFileW(search, &found));
    const DWORD why = GetLastError();
    FindClose(search);
    if (why != ERROR_NO_MORE_FILES) {
        return {false, systemErrorText(why), {}};
    }
    return listing;
}

} // namespace velquist::win32
