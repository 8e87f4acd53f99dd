// The Windows window's entry boxes in the program's own process, with the recording platform
// as the system: the items' texts as the system reads them, the drop-down opening on the
// playing entry, type-ahead, and the drop-down's rows and width.
// Run under Wine by scripts/test-win32.sh:
//   win32_entry_box_test.exe

#include "check.h"
#include "form/window_layout.h"
#include "platform/fake/recording_platform.h"
#include "ui/win32/main_window.h"

#include <windows.h>
// windows.h first: the headers below build on its types.
#include <commctrl.h>
#include <objbase.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using velquist::win32::MainWindow;

constexpr int kEntries = 40;
constexpr int kPlaying = 25;
constexpr int kZeta = 30; // the one name that starts with "z", and the one time not "120"

std::string nameOf(int i) {
    return i == kZeta ? "zeta.spc" : "track" + std::to_string(i) + ".spc";
}
std::string timeOf(int i) {
    return i == kZeta ? "900" : "120";
}

std::string narrow(const std::wstring& text) {
    return {text.begin(), text.end()}; // the texts here are ASCII
}

void settle() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::string itemText(HWND box, WPARAM index) {
    const auto length = SendMessageW(box, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) {
        return "<no item>";
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return narrow(text);
}

std::string editText(HWND box) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

// The key as the keyboard sends it to the focused edit field (its character too), handled.
void pressKey(HWND edit, WPARAM key) {
    PostMessageW(edit, WM_KEYDOWN, key, 1);
    PostMessageW(edit, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    settle();
}

std::int64_t number(LRESULT value) {
    return static_cast<std::int64_t>(value);
}

void checkItemTexts(HWND names, HWND times) {
    check::setCase("CB_GETLBTEXT gives each item's text");
    CHECK_EQ(number(SendMessageW(names, CB_GETCOUNT, 0, 0)), std::int64_t{kEntries});
    CHECK_EQ(number(SendMessageW(times, CB_GETCOUNT, 0, 0)), std::int64_t{kEntries});
    for (int i = 0; i < kEntries; ++i) {
        CHECK_EQ(itemText(names, static_cast<WPARAM>(i)), nameOf(i));
        CHECK_EQ(itemText(times, static_cast<WPARAM>(i)), timeOf(i));
    }
}

// F4 opens the box's drop-down on the playing entry, though the box's text matches other
// items first; the arrow keys and a typed letter move on from it.
void checkDropDown(HWND box, const std::string& shown, const char* name) {
    check::setCase(std::string(name) + ": F4 after Play");
    const HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    CHECK(edit != nullptr);
    SetFocus(edit);
    pressKey(edit, VK_F4);
    CHECK(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != FALSE);
    CHECK_EQ(number(SendMessageW(box, CB_GETCURSEL, 0, 0)), std::int64_t{kPlaying});
    CHECK_EQ(editText(box), shown);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(box, &info);
    const auto top = number(SendMessageW(info.hwndList, LB_GETTOPINDEX, 0, 0));
    CHECK(top <= kPlaying && kPlaying < top + velquist::kDropDownRows);

    check::setCase(std::string(name) + ": Down, then a typed letter");
    pressKey(edit, VK_DOWN);
    CHECK_EQ(number(SendMessageW(box, CB_GETCURSEL, 0, 0)), std::int64_t{kPlaying + 1});
    pressKey(edit, name[0] == 'n' ? 'Z' : '9');
    CHECK_EQ(editText(box), std::string(name[0] == 'n' ? "z" : "9")); // typed, not picked
    CHECK_EQ(number(SendMessageW(box, CB_GETCURSEL, 0, 0)), std::int64_t{kZeta});
    pressKey(edit, VK_ESCAPE);
    CHECK(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == FALSE);
}

void checkDropDownSize(HWND box, const char* name) {
    check::setCase(std::string(name) + ": drop-down rows and width");
    CHECK_EQ(number(SendMessageW(box, CB_GETMINVISIBLE, 0, 0)),
             std::int64_t{velquist::kDropDownRows});
    RECT rect{};
    GetWindowRect(box, &rect);
    const auto width = number(SendMessageW(box, CB_GETDROPPEDWIDTH, 0, 0));
    CHECK(width >= rect.right - rect.left);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    CHECK(width <= monitor.rcWork.right - monitor.rcWork.left);
}

} // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    velquist::RecordingPlatform system;
    std::string list;
    for (int i = 0; i < kEntries; ++i) {
        list += nameOf(i) + "," + timeOf(i) + "\r\n";
        system.ordinaryFiles.insert("/lists/" + nameOf(i));
    }
    system.fileContents["/lists/forty.spl"] = {true, list, {}};
    {
        MainWindow window(system);
        check::setCase("start");
        CHECK(window.create(SW_SHOW));
        window.platform().replaceFileChooser(
            [](const std::string&, const std::vector<velquist::FileFilter>&) {
                return std::vector<std::string>{"/lists/forty.spl"};
            });
        settle();
        const HWND names = GetDlgItem(window.handle(), MainWindow::kCmbSpcId);
        const HWND times = GetDlgItem(window.handle(), MainWindow::kCmbTimeId);
        SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(MainWindow::kCmdOpenId, BN_CLICKED),
                     0);
        settle();
        checkItemTexts(names, times);

        window.form().state().txtSpcCount = kPlaying;
        SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(MainWindow::kCmdPlayId, BN_CLICKED),
                     0);
        settle();
        checkDropDown(names, nameOf(kPlaying), "name box");
        checkDropDown(times, timeOf(kPlaying), "time box");
        checkDropDownSize(names, "name box");
        checkDropDownSize(times, "time box");
        DestroyWindow(window.handle());
        settle();
    }
    CoUninitialize();
    return check::finish();
}
