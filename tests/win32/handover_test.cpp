// Checks what second starts of velquist.exe do, from outside, as a file manager and the user
// see it: many starts at once end with one window that holds every list once; every path a
// second start is given reaches the running window, which opens it or shows the Open command's
// message for it; and after each second start the window (or its message box) is in front.
// Run under Wine by scripts/test-win32.sh:
//   win32_handover_test.exe <full path of velquist.exe>

#include "check.h"
#include "wait_until.h"

#include "platform/win32/wide_text.h"
#include "ui/win32/main_window.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using velquist::win32::fromApiText;
using velquist::win32::MainWindow;

std::wstring program;

// A fresh folder of the test's own, removed at the end (with the lists the test wrote).
std::wstring folder;

std::string utf8(const std::wstring& text) {
    return fromApiText(text);
}

std::wstring textOf(HWND window) {
    wchar_t text[1024] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        nullptr);
    return text;
}

// Writes a list with the one entry `entry`.spc at the whole path `path` (which may be longer
// than MAX_PATH).
bool writeList(const std::wstring& path, const std::wstring& entry) {
    const HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::string text = utf8(entry) + ".spc,005\r\n";
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
        written == text.size();
    CloseHandle(file);
    return ok;
}

// Starts velquist.exe with `arguments`, suspended when `suspended`, in the folder `directory`
// (the test's folder when empty).
PROCESS_INFORMATION start(const std::vector<std::wstring>& arguments, bool suspended = false,
                          const std::wstring& directory = {}) {
    std::wstring commandLine = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments) {
        commandLine += L" \"" + argument + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        suspended ? CREATE_SUSPENDED : 0, nullptr,
                        (directory.empty() ? folder : directory).c_str(), &startup, &process)) {
        process = {};
    }
    return process;
}

void release(PROCESS_INFORMATION& process) {
    if (process.hProcess != nullptr) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    process = {};
}

bool ended(const PROCESS_INFORMATION& process, DWORD milliseconds) {
    return process.hProcess != nullptr &&
           WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0;
}

// Velquist's visible main windows.
std::vector<HWND> mainWindows() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND candidate, LPARAM context) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(candidate, name, 64);
            if (std::wstring(name) == MainWindow::kClassName && IsWindowVisible(candidate)) {
                reinterpret_cast<std::vector<HWND>*>(context)->push_back(candidate);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The items of the window's name box, which has an entry for each list opened here.
std::vector<std::wstring> namesIn(HWND window) {
    const HWND box = GetDlgItem(window, MainWindow::kCmbSpcId);
    std::vector<std::wstring> names;
    const auto count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[1024] = {};
        if (SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 1024) {
            SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        }
        names.emplace_back(text);
    }
    return names;
}

// The visible top-level window of the window's process other than the window: its message box.
HWND boxOf(HWND window) {
    struct Search {
        HWND main;
        DWORD process;
        HWND box;
    } search{window, 0, nullptr};
    GetWindowThreadProcessId(window, &search.process);
    EnumWindows(
        [](HWND candidate, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            DWORD process = 0;
            GetWindowThreadProcessId(candidate, &process);
            if (process == s.process && candidate != s.main && IsWindowVisible(candidate)) {
                s.box = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.box;
}

// The message in a message box: the text of its static controls.
std::wstring messageOf(HWND box) {
    std::wstring message;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (std::wstring(name) == L"Static") {
            message += textOf(child);
        }
    }
    return message;
}

// Removes the folder at the whole path `path` with all it holds. Every name is made whole and
// long ("\\?\"), as the folder holds paths past MAX_PATH: nothing is ever taken relative to the
// current folder.
void removeTree(const std::wstring& path) {
    const std::wstring longPath = L"\\\\?\\" + path;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((longPath + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                // A link: only the link goes, never what it points to.
                RemoveDirectoryW((longPath + L"\\" + name).c_str());
                DeleteFileW((longPath + L"\\" + name).c_str());
            } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removeTree(path + L"\\" + name);
            } else {
                DeleteFileW((longPath + L"\\" + name).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(longPath.c_str());
}

void dismiss(HWND box) {
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Starts velquist.exe with `arguments` while a window runs; true when that start ended, having
// handed them over.
bool secondStart(const std::vector<std::wstring>& arguments, const std::wstring& directory = {}) {
    PROCESS_INFORMATION process = start(arguments, false, directory);
    if (process.hProcess == nullptr) {
        // Seen once under Wine on a busy machine: say why, for the next look.
        std::printf("the second start could not be made: error %lu\n", GetLastError());
    }
    const bool handedOver = ended(process, 30000);
    release(process);
    return handedOver;
}

// N starts at the same moment, as a file manager makes when N selected lists are opened, each
// with two lists of its own: one window, with every list once, each start's two in order.
void checkStartsAtOnce(int starts) {
    const std::wstring tag = L"race" + std::to_wstring(starts) + L"-";
    check::setCase(utf8(tag) + ": lists written");
    std::vector<PROCESS_INFORMATION> processes;
    for (int i = 0; i < starts; ++i) {
        const std::wstring first = tag + std::to_wstring(i) + L"a";
        const std::wstring second = tag + std::to_wstring(i) + L"b";
        CHECK(writeList(folder + L"\\" + first + L".spl", first));
        CHECK(writeList(folder + L"\\" + second + L".spl", second));
        processes.push_back(start({first + L".spl", second + L".spl"}, true));
        CHECK(processes.back().hProcess != nullptr);
    }
    // Made suspended and let go together, so that they race for the one window.
    for (const PROCESS_INFORMATION& process : processes) {
        ResumeThread(process.hThread);
    }

    check::setCase(utf8(tag) + ": all but one start ended");
    CHECK(waitUntil(
        [&] {
            return std::count_if(processes.begin(), processes.end(), [](const auto& process) {
                       return ended(process, 0);
                   }) == starts - 1;
        },
        60000));
    check::setCase(utf8(tag) + ": one window");
    const std::vector<HWND> windows = mainWindows();
    CHECK_EQ(static_cast<std::int64_t>(windows.size()), std::int64_t{1});
    if (windows.size() == 1) {
        const HWND window = windows.front();
        check::setCase(utf8(tag) + ": every list once");
        std::vector<std::wstring> names;
        waitUntil(
            [&] {
                names = namesIn(window);
                return names.size() >= static_cast<std::size_t>(2 * starts);
            },
            30000);
        CHECK_EQ(static_cast<std::int64_t>(names.size()), static_cast<std::int64_t>(2 * starts));
        for (int i = 0; i < starts; ++i) {
            check::setCase(utf8(tag) + std::to_string(i) + ": its lists once, in order");
            const auto at = [&](const std::wstring& entry) {
                return std::find(names.begin(), names.end(), entry + L".spc");
            };
            const auto first = at(tag + std::to_wstring(i) + L"a");
            const auto second = at(tag + std::to_wstring(i) + L"b");
            CHECK(first != names.end() && second != names.end() && first < second);
            for (const auto entry : {first, second}) {
                CHECK(entry != names.end() && std::count(names.begin(), names.end(), *entry) == 1);
            }
        }
        check::setCase(utf8(tag) + ": no message");
        CHECK(boxOf(window) == nullptr);
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    check::setCase(utf8(tag) + ": every start ended");
    for (PROCESS_INFORMATION& process : processes) {
        if (!ended(process, 15000)) {
            CHECK(false);
            TerminateProcess(process.hProcess, 1);
        }
        release(process);
    }
}

// What the running window does with a path a second start was given, between two good lists.
struct PathRow {
    const char* name;
    std::wstring argument; // as given to the second start
    std::wstring entry;    // the entry of the list written there, or none: no list there
    std::wstring message;  // the start of the Open command's message, when it cannot be read
};

// Each path goes to the running window between two readable lists, in one second start: the
// lists before and after it are opened, in order, and it is opened too or gets the Open
// command's message, and never a second window.
void checkPathTable(HWND window) {
    // A path longer than MAX_PATH, which Wine opens: what matters is that all of it arrives.
    std::wstring deep = folder;
    for (int i = 0; deep.size() < 320; ++i) {
        deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + i));
        CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr);
    }
    const std::wstring relativeFolder = folder + L"\\elsewhere";
    CreateDirectoryW(relativeFolder.c_str(), nullptr);
    const PathRow rows[] = {
        {"spaces", folder + L"\\with  some spaces .spl", L"spaces", {}},
        {"percent signs", folder + L"\\100% %PATH% mix.spl", L"percent", {}},
        {"number signs", folder + L"\\#1 hits#.spl", L"number", {}},
        {"a question mark", folder + L"\\why?.spl", {}, L"Cannot read the list file why?.spl: "},
        {"non-ASCII letters",
         folder + L"\\\u00c5ngstr\u00f6m \u00fcber \u65e5\u672c.spl",
         L"letters",
         {}},
        {"an empty argument", L"", {}, L"Cannot read the list file : "},
        {"a relative path", L"relative.spl", L"relative", {}},
        {"a missing file", folder + L"\\absent.spl", {}, L"Cannot read the list file absent.spl: "},
        {"a very long path", deep + L"\\long.spl", L"long", {}},
    };
    for (const PathRow& row : rows) {
        const std::string name = std::string("path table: ") + row.name;
        check::setCase(name + ": list written");
        if (!row.entry.empty()) {
            const std::wstring where =
                row.argument == L"relative.spl" ? relativeFolder + L"\\relative.spl" : row.argument;
            CHECK(writeList(where, row.entry));
        }
        const std::wstring before = L"before-" + row.entry;
        const std::wstring after = L"after-" + row.entry;
        CHECK(writeList(folder + L"\\before.spl", before));
        CHECK(writeList(folder + L"\\after.spl", after));
        const std::size_t had = namesIn(window).size();

        check::setCase(name + ": handed over");
        CHECK(secondStart({folder + L"\\before.spl", row.argument, folder + L"\\after.spl"},
                          relativeFolder));
        check::setCase(name + ": what the window did");
        if (!row.message.empty()) {
            HWND box = nullptr;
            CHECK(waitUntil([&] { return (box = boxOf(window)) != nullptr; }, 15000));
            if (box != nullptr) {
                const std::wstring message = messageOf(box);
                CHECK_EQ(utf8(message.substr(0, row.message.size())), utf8(row.message));
                dismiss(box);
            }
        }
        std::vector<std::wstring> expected = {before + L".spc"};
        if (!row.entry.empty()) {
            expected.push_back(row.entry + L".spc");
        }
        expected.push_back(after + L".spc");
        std::vector<std::wstring> added;
        waitUntil(
            [&] {
                const std::vector<std::wstring> names = namesIn(window);
                added.assign(names.begin() +
                                 static_cast<std::ptrdiff_t>(std::min(had, names.size())),
                             names.end());
                return added.size() >= expected.size();
            },
            15000);
        std::string got;
        for (const std::wstring& entry : added) {
            got += utf8(entry) + ";";
        }
        std::string want;
        for (const std::wstring& entry : expected) {
            want += utf8(entry) + ";";
        }
        CHECK_EQ(got, want);
        CHECK(boxOf(window) == nullptr);
        CHECK_EQ(static_cast<std::int64_t>(mainWindows().size()), std::int64_t{1});
    }
}

// A window of the test's own that takes the foreground from Velquist, as another program the
// user turned to would.
class OtherProgram {
public:
    OtherProgram() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VelquistHandoverTestOther";
        RegisterClassW(&windowClass);
        window_ =
            CreateWindowExW(0, windowClass.lpszClassName, L"Another program", WS_OVERLAPPEDWINDOW,
                            0, 0, 300, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(window_, SW_SHOWNORMAL);
    }
    ~OtherProgram() { DestroyWindow(window_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Takes the foreground; true once it has it.
    // Asked again until it is: on a busy machine Wine may let the first request go by while
    // another process's box takes the foreground.
    bool comeForward() {
        return waitUntil(
            [&] {
                pump();
                if (GetForegroundWindow() == window_) {
                    return true;
                }
                SetForegroundWindow(window_);
                return false;
            },
            5000);
    }

    // Answers its own messages while the test waits.
    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }

private:
    HWND window_ = nullptr;
};

bool inFront(HWND expected) {
    return waitUntil(
        [&] {
            OtherProgram::pump();
            return GetForegroundWindow() == expected;
        },
        10000);
}

// The keyboard focus is in `box`: on it or on one of its controls.
bool holdsKeyboard(HWND box) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) &&
           (info.hwndFocus == box || IsChild(box, info.hwndFocus));
}

// After a second start of any kind, with a message box up or not, Velquist is in front.
void checkFront(HWND window) {
    OtherProgram other;
    const std::wstring good = folder + L"\\front.spl";
    const std::wstring missing = folder + L"\\front-absent.spl";
    writeList(good, L"front");

    check::setCase("front: without lists");
    CHECK(other.comeForward());
    CHECK(secondStart({}));
    CHECK(inFront(window));

    check::setCase("front: with a list");
    CHECK(other.comeForward());
    CHECK(secondStart({good}));
    CHECK(inFront(window));

    check::setCase("front: with a list that shows a message");
    CHECK(other.comeForward());
    CHECK(secondStart({missing}));
    HWND box = nullptr;
    CHECK(waitUntil([&] { return (box = boxOf(window)) != nullptr; }, 15000));
    if (box == nullptr) {
        return;
    }
    CHECK(inFront(box));

    check::setCase("front: with a message box up, without lists");
    CHECK(other.comeForward());
    CHECK(secondStart({}));
    CHECK(inFront(box));
    CHECK(holdsKeyboard(box));

    check::setCase("front: with a message box up, with a list");
    CHECK(other.comeForward());
    const std::size_t had = namesIn(window).size();
    CHECK(secondStart({good}));
    CHECK(inFront(box));
    CHECK(holdsKeyboard(box));
    // The list waits for the box, and is opened once it is gone.
    CHECK_EQ(static_cast<std::int64_t>(namesIn(window).size()), static_cast<std::int64_t>(had));
    dismiss(box);
    CHECK(waitUntil([&] { return namesIn(window).size() == had + 1; }, 15000));
    CHECK(inFront(window));
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 2) {
        std::printf("usage: win32_handover_test.exe <path of velquist.exe>\n");
        return 2;
    }
    program = argv[1];
    LocalFree(argv);

    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    // The folder is removed with all it holds at the end: it must be a whole path of its own.
    if (length == 0 || length > MAX_PATH) {
        std::printf("no temporary folder\n");
        return 1;
    }
    bool made = false;
    for (unsigned attempt = 0; attempt < 100 && !made; ++attempt) {
        folder = std::wstring(temp, length) + L"velquist-handover-" +
                 std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
        made = CreateDirectoryW(folder.c_str(), nullptr) != 0;
    }
    if (!made) {
        std::printf("no folder of the test's own could be made\n");
        return 1;
    }

    for (const int starts : {2, 5, 20}) {
        checkStartsAtOnce(starts);
    }

    check::setCase("running copy");
    PROCESS_INFORMATION running = start({});
    std::vector<HWND> windows;
    CHECK(waitUntil([&] { return (windows = mainWindows()).size() == 1; }, 30000));
    if (windows.size() == 1) {
        checkPathTable(windows.front());
        checkFront(windows.front());
        PostMessageW(windows.front(), WM_CLOSE, 0, 0);
    }
    check::setCase("running copy ended");
    CHECK(ended(running, 15000));
    TerminateProcess(running.hProcess, 1);
    release(running);

    removeTree(folder);
    return check::finish();
}
