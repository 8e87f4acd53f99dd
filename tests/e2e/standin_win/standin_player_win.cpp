// A stand-in for the SPC player, for end-to-end tests on Windows and under Wine.
//
//   standin_player_win.exe <file>
//
// Shows one top-level window titled with the file's name (without its folder) followed by
// " - WinSPC", and appends to the log named by VELQUIST_STANDIN_LOG (else
// standin_player_win.log beside the program), one line each:
//   start <file> <current directory> <milliseconds since the Unix epoch>
//   close <file> <milliseconds since the Unix epoch>
// the second when the window gets WM_CLOSE, after which the program ends. Texts are UTF-8.

#include <windows.h>
// windows.h first: the headers below build on its types.
#include <shellapi.h>

#include "../../support/win32_player_window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr wchar_t kWindowClass[] = L"VelquistStandinPlayer";

struct Session {
    std::wstring file;
    std::wstring logPath;
};

Session session;

std::string utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

std::int64_t unixTimeMs() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    // FILETIME counts 100 ns steps from 1601-01-01; the Unix epoch is 11644473600 s later.
    constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ULL;
    return static_cast<std::int64_t>((ticks - kUnixEpochTicks) / 10000);
}

std::wstring currentDirectory() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(needed, L'\0');
    buffer.resize(GetCurrentDirectoryW(needed, buffer.data()));
    return buffer;
}

std::wstring programPath() {
    std::wstring buffer(32768, L'\0');
    buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
    return buffer;
}

// The log's path. The Linux side of the tests names it in Unix form ("/tmp/x/log"), which
// Wine reaches through its drive Z:, the whole Unix file system.
std::wstring logPath() {
    const DWORD needed = GetEnvironmentVariableW(L"VELQUIST_STANDIN_LOG", nullptr, 0);
    if (needed > 1) {
        std::wstring path(needed, L'\0');
        path.resize(GetEnvironmentVariableW(L"VELQUIST_STANDIN_LOG", path.data(), needed));
        if (path.front() == L'/') {
            for (wchar_t& c : path) {
                if (c == L'/') {
                    c = L'\\';
                }
            }
            path.insert(0, L"Z:");
        }
        return path;
    }
    const std::wstring program = programPath();
    return program.substr(0, program.find_last_of(L'\\') + 1) + L"standin_player_win.log";
}

// One write per line, in append mode, so that lines of several players never interleave.
void appendLine(const std::string& line) {
    const HANDLE log = CreateFileW(session.logPath.c_str(), FILE_APPEND_DATA,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(log);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 2) {
        return 2;
    }
    session.file = argv[1];
    LocalFree(argv);
    session.logPath = logPath();

    appendLine("start " + utf8(session.file) + " " + utf8(currentDirectory()) + " " +
               std::to_string(unixTimeMs()));

    velquist::standin::onClose = [] {
        appendLine("close " + utf8(session.file) + " " + std::to_string(unixTimeMs()));
    };
    return velquist::standin::runPlayerWindow(instance, kWindowClass, session.file, L"WinSPC",
                                              {360, 120}, showCommand);
}
