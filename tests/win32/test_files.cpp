/*
 * Test helpers for Win32 that create a uniquely named temporary folder, removed again on
 * destruction, and that write, size, create or read files named by UTF-8 paths. Each path passes
 * through the wide-text conversion before it reaches a Windows or standard library call.
 */
#include "test_files.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::wstring wide(const std::string& utf8) {
    // A path that fails to convert becomes an empty wide string.
    return velquist::win32::toApiText(utf8).value_or(L"");
}

} // namespace

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    std::wstring base(temp, length);
    // Trailing backslashes are stripped so that joining with a single backslash gives exactly one
    // separator.
    while (!base.empty() && base.back() == L'\\') {
        base.pop_back();
    }
    // For process 1234 the first try is "velquist-win32-test-1234-0". If that name already exists,
    // the next try ends in "-1", and so on until a create succeeds.
    for (unsigned attempt = 0;; ++attempt) {
        const std::wstring candidate = base + L"\\velquist-win32-test-" +
                                       std::to_wstring(GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(attempt);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = velquist::win32::fromApiText(candidate);
            return;
        }
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Errors are discarded, so the destructor never throws.
    std::filesystem::remove_all(std::filesystem::path(wide(path_)), ignored);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(wide(path)), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool makeFolder(const std::string& path) {
    return CreateDirectoryW(wide(path).c_str(), nullptr);
}

bool makeFileOfSize(const std::string& path, unsigned long long size) {
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    // Seeking to size and then setting the end gives a file of exactly size bytes. The handle is
    // closed whether or not this succeeds.
    const bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(wide(path)), std::ios::binary);
    // An unopenable file yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
