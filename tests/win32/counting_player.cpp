// A stand-in SPC player for the pause's test: it counts, and so shows whether it runs.
//
//   counting_player.exe <file>
//
// Starts one copy of itself as a child ("<file>" child <its process number>), then each keeps
// a count going on a thread of its own, written every few milliseconds to "<file>.player" or
// "<file>.child" as "<process number> <count>". The player shows one window, titled with the
// file's name followed by " - Counting", and ends when the window gets WM_CLOSE; the child
// ends when the player has ended. Neither lives longer than two minutes, whatever happens.

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <shellapi.h>

#include "../support/win32_player_window.h"

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kWindowClass[] = L"VelquistCountingPlayer";
constexpr DWORD kLongestLifeMs = 120000;
constexpr DWORD kCountEveryMs = 5;

struct Counter {
    std::wstring path;
};

// Writes "<process> <count>" over the file's start, all at once, padded to one length so that
// a reader sees one whole line or the one before it.
void writeCount(HANDLE file, unsigned long long count) {
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "%10lu %20llu\n", GetCurrentProcessId(), count);
    DWORD written = 0;
    OVERLAPPED atStart{};
    WriteFile(file, line, static_cast<DWORD>(length), &written, &atStart);
}

DWORD WINAPI count(void* data) {
    const auto* counter = static_cast<const Counter*>(data);
    const HANDLE file =
        CreateFileW(counter->path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    for (unsigned long long n = 1;; ++n) {
        writeCount(file, n);
        Sleep(kCountEveryMs);
    }
}

void startCounting(const std::wstring& path) {
    static Counter counter;
    counter.path = path;
    CloseHandle(CreateThread(nullptr, 0, count, &counter, 0, nullptr));
}

int runChild(const std::wstring& file, DWORD parent) {
    const HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, parent);
    startCounting(file + L".child");
    WaitForSingleObject(player != nullptr ? player : GetCurrentProcess(), kLongestLifeMs);
    ExitProcess(0);
}

void startChild(const std::wstring& file) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\" \"" + file + L"\" child " +
                               std::to_wstring(GetCurrentProcessId());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 2) {
        return 2;
    }
    const std::wstring file = argv[1];
    const bool child = argc == 4 && std::wstring(argv[2]) == L"child";
    const DWORD parent = child ? static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)) : 0;
    LocalFree(argv);
    if (child) {
        return runChild(file, parent);
    }

    startChild(file);
    startCounting(file + L".player");
    // Ends by itself at the latest after its longest life.
    SetTimer(nullptr, 0, kLongestLifeMs, [](HWND, UINT, UINT_PTR, DWORD) { ExitProcess(0); });

    return velquist::standin::runPlayerWindow(instance, kWindowClass, file, L"Counting", {300, 100},
                                              showCommand);
}
