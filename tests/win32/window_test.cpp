// Checks velquist.exe's window as Windows reports it: the program is started, its window found
// by class and caption, and its frame, client area, controls, focus and tab order read with
// the Windows API from outside, as another program sees them. Run under Wine by
// scripts/test-win32.sh:
//   win32_window_test.exe <full path of velquist.exe>

#include "check.h"
#include "wait_until.h"

#include "form/window_layout.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/list_handover.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using velquist::LayoutRect;

std::string textOf(HWND window) {
    wchar_t text[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        nullptr);
    return velquist::win32::fromApiText(text);
}

std::string classOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return velquist::win32::fromApiText(name);
}

std::string show(const RECT& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%ld, %ld, %ld x %ld)", r.left, r.top, r.right - r.left,
                  r.bottom - r.top);
    return text;
}

// A child's rectangle within its parent's client area.
RECT rectInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT expectedRect(const LayoutRect& twips, UINT dpi) {
    const LayoutRect p = velquist::twipsToPixels(twips, dpi, dpi);
    return {p.left, p.top, p.left + p.width, p.top + p.height};
}

// The window that has the keyboard focus in the program's thread; a combo box stands for
// its edit field.
HWND focusedControl(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info)) {
        return nullptr;
    }
    HWND focus = info.hwndFocus;
    if (focus != nullptr && classOf(GetParent(focus)) == "ComboBox") {
        focus = GetParent(focus);
    }
    return focus;
}

struct ControlRow {
    const char* name;
    const char* className;
    const char* caption; // for buttons and the position: what WM_GETTEXT gives
    LayoutRect twips;
    DWORD buttonType;    // for buttons: an ordinary push button, or drawn by the window
    bool enabledAtStart; // with no list opened
    bool tabStop;
};

// The visible controls in their focus order, as designed. The steering buttons apply only
// while an entry plays; those that show a symbol carry their name as their text.
const ControlRow kControls[] = {
    {"cmdOpen", "Button", "Open Spc List", velquist::kCmdOpenTwips, BS_PUSHBUTTON, true, true},
    {"cmdPlay", "Button", "Play", velquist::kCmdPlayTwips, BS_PUSHBUTTON, true, true},
    {"cmbSpc", "ComboBox", "", velquist::kCmbSpcTwips, 0, true, true},
    {"cmbTime", "ComboBox", "", velquist::kCmbTimeTwips, 0, true, true},
    {"cmdPause", "Button", "Pause", velquist::kCmdPauseTwips, BS_PUSHBUTTON, false, true},
    {"cmdPrevious", "Button", "Previous", velquist::kCmdPreviousTwips, BS_OWNERDRAW, false, true},
    {"cmdStop", "Button", "Stop", velquist::kCmdStopTwips, BS_OWNERDRAW, false, true},
    {"cmdNext", "Button", "Next", velquist::kCmdNextTwips, BS_OWNERDRAW, false, true},
    {"lblPosition", "Static", "No list opened", velquist::kLblPositionTwips, 0, true, false},
};
constexpr std::size_t kControlCount = sizeof kControls / sizeof kControls[0];

// The program carries its icon (Wine answers WM_GETICON from another process with nothing, so
// the icon is looked for in the program's file).
void checkIcon(const std::wstring& program) {
    check::setCase("icon");
    CHECK(ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0) >= 1);
}

void checkFrame(HWND window, UINT dpi) {
    check::setCase("frame");
    CHECK_EQ(textOf(window), std::string("Velquist"));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    CHECK((style & WS_CAPTION) == WS_CAPTION);
    CHECK((style & WS_SYSMENU) != 0);
    // A sizing border: the window may be made wider.
    CHECK((style & WS_THICKFRAME) != 0);
    CHECK((style & WS_MINIMIZEBOX) == 0);
    CHECK((style & WS_MAXIMIZEBOX) == 0);
    CHECK((style & WS_VISIBLE) != 0);
    CHECK(GetParent(window) == nullptr);

    check::setCase("client area");
    RECT client{};
    GetClientRect(window, &client);
    CHECK_EQ(static_cast<std::int64_t>(client.right),
             static_cast<std::int64_t>(velquist::twipsToPixels(velquist::kClientWidthTwips, dpi)));
    CHECK_EQ(static_cast<std::int64_t>(client.bottom),
             static_cast<std::int64_t>(velquist::twipsToPixels(velquist::kClientHeightTwips, dpi)));
}

std::vector<HWND> checkControls(HWND window, UINT dpi) {
    // The direct children, in their order (which is the focus order).
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    check::setCase("controls");
    CHECK_EQ(static_cast<std::int64_t>(children.size()), static_cast<std::int64_t>(kControlCount));
    if (children.size() != kControlCount) {
        return {};
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ControlRow& row = kControls[i];
        const HWND control = children[i];
        check::setCase(row.name);
        CHECK_EQ(classOf(control), std::string(row.className));
        const RECT r = rectInParent(control);
        CHECK_EQ(show(r), show(expectedRect(row.twips, dpi)));
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
        CHECK((style & WS_VISIBLE) != 0);
        CHECK_EQ((style & WS_TABSTOP) != 0, row.tabStop);
        CHECK_EQ(IsWindowEnabled(control) != FALSE, row.enabledAtStart);
        const int id = GetDlgCtrlID(control);
        // Enter and Escape would click a control with the id IDOK or IDCANCEL.
        CHECK(id != IDOK && id != IDCANCEL);
        if (std::string(row.className) == "Button") {
            CHECK_EQ(textOf(control), std::string(row.caption));
            // No default button.
            CHECK_EQ(static_cast<std::int64_t>(style & BS_TYPEMASK),
                     static_cast<std::int64_t>(row.buttonType));
        } else if (std::string(row.className) == "Static") {
            CHECK_EQ(textOf(control), std::string(row.caption));
            // An "&" in a name is shown, not taken for a mnemonic.
            CHECK((style & SS_NOPREFIX) != 0);
        } else {
            // Editable, never sorted, starting empty.
            CHECK_EQ(static_cast<std::int64_t>(style & 3), static_cast<std::int64_t>(CBS_DROPDOWN));
            CHECK((style & CBS_SORT) == 0);
            CHECK_EQ(static_cast<std::int64_t>(SendMessageW(control, CB_GETCOUNT, 0, 0)),
                     static_cast<std::int64_t>(0));
            CHECK_EQ(textOf(control), std::string());
        }
    }
    return children;
}

bool stretches(const ControlRow& row) {
    return std::string(row.name) == "cmbSpc" || std::string(row.name) == "lblPosition";
}

SIZE clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// The window sized by the program's own SetWindowPos, and by the frame the user drags (the
// system's sizing asks WM_SIZING with the rectangle dragged to): never narrower than designed,
// never of another height; whatever width beyond the design it gets goes to the name box and
// the position line, and every other control, the time box too, stays where it is.
void checkWidening(HWND window, const std::vector<HWND>& controls, UINT dpi) {
    const int width = velquist::twipsToPixels(velquist::kClientWidthTwips, dpi);
    const int height = velquist::twipsToPixels(velquist::kClientHeightTwips, dpi);
    RECT frame{};
    GetWindowRect(window, &frame);
    const SIZE client = clientSize(window);
    // The frame's border and title bar around the client area.
    const int borderWidth = frame.right - frame.left - client.cx;
    const int borderHeight = frame.bottom - frame.top - client.cy;
    struct Row {
        const char* name;
        int width, height; // asked, of the client area
        int givenWidth;    // the height given is always the design's
    };
    const Row rows[] = {
        {"widened by 1 pixel", width + 1, height, width + 1},
        {"widened by 150 pixels", width + 150, height, width + 150},
        {"narrower", width - 60, height, width},
        {"wider and taller", width + 40, height + 50, width + 40},
        {"wider and lower", width + 20, height - 30, width + 20},
        {"as designed again", width, height, width},
    };
    for (const Row& row : rows) {
        for (const bool dragged : {false, true}) {
            check::setCase(std::string(dragged ? "frame dragged " : "SetWindowPos ") + row.name);
            RECT asked{frame.left, frame.top, frame.left + row.width + borderWidth,
                       frame.top + row.height + borderHeight};
            if (dragged) {
                // Dragged by its bottom right corner: the top left one stays.
                DWORD_PTR answered = FALSE;
                CHECK(SendMessageTimeoutW(window, WM_SIZING, WMSZ_BOTTOMRIGHT,
                                          reinterpret_cast<LPARAM>(&asked), SMTO_BLOCK, 5000,
                                          &answered) != 0);
                CHECK_EQ(static_cast<std::int64_t>(answered), static_cast<std::int64_t>(TRUE));
                CHECK_EQ(show(asked),
                         show(RECT{frame.left, frame.top, frame.left + row.givenWidth + borderWidth,
                                   frame.top + height + borderHeight}));
            }
            SetWindowPos(window, nullptr, 0, 0, asked.right - asked.left, asked.bottom - asked.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            CHECK(waitUntil(
                [&] {
                    const SIZE now = clientSize(window);
                    return now.cx == row.givenWidth && now.cy == height;
                },
                5000));
            const SIZE now = clientSize(window);
            CHECK_EQ(show(RECT{0, 0, now.cx, now.cy}), show(RECT{0, 0, row.givenWidth, height}));
            for (std::size_t i = 0; i < controls.size(); ++i) {
                RECT expected = expectedRect(kControls[i].twips, dpi);
                if (stretches(kControls[i])) {
                    expected.right += row.givenWidth - width;
                }
                check::setCase(std::string(dragged ? "frame dragged " : "SetWindowPos ") +
                               row.name + ": " + kControls[i].name);
                CHECK_EQ(show(rectInParent(controls[i])), show(expected));
            }
        }
    }
    // The system's own sizing is held to the same limits.
    check::setCase("sizing limits");
    MINMAXINFO limits{};
    limits.ptMaxTrackSize = {100000, 100000};
    CHECK(SendMessageTimeoutW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits),
                              SMTO_BLOCK, 5000, nullptr) != 0);
    CHECK_EQ(static_cast<std::int64_t>(limits.ptMinTrackSize.x),
             static_cast<std::int64_t>(width + borderWidth));
    CHECK_EQ(static_cast<std::int64_t>(limits.ptMinTrackSize.y),
             static_cast<std::int64_t>(height + borderHeight));
    CHECK_EQ(static_cast<std::int64_t>(limits.ptMaxTrackSize.y),
             static_cast<std::int64_t>(height + borderHeight));
    CHECK(limits.ptMaxTrackSize.x > width + borderWidth);
}

void pressKey(HWND target, WPARAM key, bool shift = false) {
    // Posted like the keyboard's own messages, so that the program's message loop sees them.
    if (shift) {
        PostMessageW(target, WM_KEYDOWN, VK_SHIFT, 1);
    }
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    if (shift) {
        PostMessageW(target, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001));
    }
}

void checkFocus(HWND window, const std::vector<HWND>& all) {
    // With no list, the controls that take the focus: the steering buttons do not apply yet.
    std::vector<HWND> controls;
    std::vector<const char*> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (kControls[i].tabStop && kControls[i].enabledAtStart) {
            controls.push_back(all[i]);
            names.push_back(kControls[i].name);
        }
    }
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    check::setCase("focus at start");
    CHECK(waitUntil([&] { return focusedControl(thread) == controls[0]; }, 5000));

    // Tab moves through the controls in the designed order and comes round to the first.
    for (std::size_t step = 1; step <= controls.size(); ++step) {
        const HWND expected = controls[step % controls.size()];
        check::setCase("Tab " + std::to_string(step) + " to " + names[step % controls.size()]);
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(thread, &info);
        pressKey(info.hwndFocus, VK_TAB);
        CHECK(waitUntil([&] { return focusedControl(thread) == expected; }, 5000));
    }
}

void checkTypedTextStaysText(const std::vector<HWND>& controls) {
    for (const std::size_t index : {std::size_t{2}, std::size_t{3}}) {
        const HWND box = controls[index];
        check::setCase(std::string("typing into ") + kControls[index].name);
        // The box's edit field: its one child of the class "Edit".
        const HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
        CHECK(edit != nullptr);
        for (const wchar_t c : std::wstring(L"12a")) {
            PostMessageW(edit, WM_CHAR, c, 1);
        }
        pressKey(edit, VK_RETURN);
        // A character sent after Enter arrives after it: once it is in the text, Enter has
        // been handled.
        PostMessageW(edit, WM_CHAR, L'b', 1);
        CHECK(waitUntil([&] { return textOf(box) == "12ab"; }, 5000));
        // Enter with the text typed clicks nothing and adds no item.
        CHECK_EQ(static_cast<std::int64_t>(SendMessageW(box, CB_GETCOUNT, 0, 0)),
                 static_cast<std::int64_t>(0));
    }
}

// Another program's WM_COPYDATA, with `bytes` of `text` as its data; the window's answer.
LRESULT sendCopyData(HWND window, ULONG_PTR kind, const std::wstring& text, std::size_t bytes) {
    COPYDATASTRUCT data{};
    data.dwData = kind;
    data.cbData = static_cast<DWORD>(bytes);
    data.lpData = const_cast<wchar_t*>(text.data());
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, 5000,
                        &answer);
    return static_cast<LRESULT>(answer);
}

// The program's visible top-level windows besides its main window: a message box, say; and
// the last of them found.
int otherWindowsOf(HWND window, HWND* found = nullptr) {
    struct Search {
        HWND main;
        DWORD process;
        int count;
        HWND last;
    } search{window, 0, 0, nullptr};
    GetWindowThreadProcessId(window, &search.process);
    EnumWindows(
        [](HWND candidate, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            DWORD process = 0;
            GetWindowThreadProcessId(candidate, &process);
            // The window's tooltip shows only while the pointer rests on a control.
            wchar_t name[64] = {};
            GetClassNameW(candidate, name, 64);
            if (process == s.process && candidate != s.main && IsWindowVisible(candidate) &&
                std::wstring(name) != L"tooltips_class32") {
                ++s.count;
                s.last = candidate;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (found != nullptr) {
        *found = search.last;
    }
    return search.count;
}

// A media key pressed while a message box is up is taken, and runs once the box has gone, as
// every command from outside the window's own controls waits for it. With no list, "Play"
// (the button, then the key) shows the missing file's message each time.
void checkMediaKeyWaitsForABox(HWND window, HWND play) {
    check::setCase("media key while a message box is up");
    CHECK_EQ(static_cast<std::int64_t>(otherWindowsOf(window)), static_cast<std::int64_t>(0));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(play), BN_CLICKED),
                 reinterpret_cast<LPARAM>(play));
    HWND first = nullptr;
    CHECK(waitUntil([&] { return otherWindowsOf(window, &first) == 1; }, 10000));
    DWORD_PTR taken = FALSE;
    SendMessageTimeoutW(window, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window),
                        MAKELPARAM(0, APPCOMMAND_MEDIA_PLAY), SMTO_BLOCK, 5000, &taken);
    CHECK_EQ(static_cast<std::int64_t>(taken), static_cast<std::int64_t>(TRUE));
    // The box the key's command shows may get the first one's handle again: the first is told
    // apart by a caption of its own.
    SendMessageTimeoutW(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"answered"), SMTO_BLOCK,
                        5000, nullptr);
    PostMessageW(first, WM_COMMAND, IDOK, 0);
    HWND second = nullptr;
    CHECK(waitUntil(
        [&] { return otherWindowsOf(window, &second) == 1 && textOf(second) == "Velquist"; },
        10000));
    PostMessageW(second, WM_COMMAND, IDOK, 0);
    CHECK(waitUntil([&] { return otherWindowsOf(window) == 0; }, 10000));
}

// Lists handed over by a second start come as WM_COPYDATA of one shape: UTF-16 paths, each
// ending in NUL. Data of any other shape is refused and opens nothing (a path taken would show
// the Open command's message, the list being absent). What each path does once taken is
// checked by the handover test.
void checkHandoverRefused(HWND window) {
    check::setCase("handed-over lists refused: no other window at first");
    CHECK_EQ(static_cast<std::int64_t>(otherWindowsOf(window)), static_cast<std::int64_t>(0));
    constexpr ULONG_PTR kLists = velquist::win32::kListHandover;
    const std::wstring whole = std::wstring(L"C:\\absent\\songs.spl") + L'\0';
    // One whole path, long enough to pass the megabyte.
    const std::wstring huge = L"C:\\" + std::wstring(std::size_t{1} << 19, L'a') + L'\0';
    struct Row {
        const char* name;
        ULONG_PTR kind;
        std::wstring text;
        std::size_t bytes; // of the text's
    };
    const Row rows[] = {
        {"another kind of data", kLists + 1, whole, whole.size() * 2},
        {"an odd number of bytes", kLists, whole, whole.size() * 2 - 1},
        {"no NUL at the end", kLists, whole, (whole.size() - 1) * 2},
        {"nothing", kLists, whole, 0},
        {"more than a megabyte", kLists, huge, huge.size() * 2},
    };
    for (const Row& row : rows) {
        check::setCase(std::string("handed-over lists refused: ") + row.name);
        CHECK_EQ(static_cast<std::int64_t>(sendCopyData(window, row.kind, row.text, row.bytes)),
                 static_cast<std::int64_t>(FALSE));
    }
    check::setCase("handed-over lists refused: nothing opened");
    Sleep(500);
    CHECK_EQ(static_cast<std::int64_t>(otherWindowsOf(window)), static_cast<std::int64_t>(0));
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 2) {
        std::printf("usage: win32_window_test.exe <path of velquist.exe>\n");
        return 2;
    }
    const std::wstring program = argv[1];
    std::wstring commandLine = L"\"" + program + L"\"";
    LocalFree(argv);
    checkIcon(program);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    check::setCase("start");
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process) != 0;
    CHECK(started);
    if (!started) {
        return check::finish();
    }
    HWND window = nullptr;
    CHECK(waitUntil(
        [&] {
            window = FindWindowW(L"VelquistMainWindow", L"Velquist");
            return window != nullptr && IsWindowVisible(window);
        },
        30000));
    if (window != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        CHECK(owner == process.dwProcessId);
        const UINT dpi = GetDpiForWindow(window);
        CHECK(dpi >= 96);
        checkFrame(window, dpi);
        const std::vector<HWND> controls = checkControls(window, dpi);
        if (!controls.empty()) {
            checkWidening(window, controls, dpi);
        }
        checkHandoverRefused(window);
        if (!controls.empty()) {
            checkMediaKeyWaitsForABox(window, controls[1]);
            checkFocus(window, controls);
            checkTypedTextStaysText(controls);
        }

        check::setCase("closing the window ends the program");
        PostMessageW(window, WM_CLOSE, 0, 0);
        CHECK(WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CHECK_EQ(static_cast<std::int64_t>(exitCode), static_cast<std::int64_t>(0));
    }
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return check::finish();
}
