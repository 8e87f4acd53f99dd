#include "ui/win32/win32_platform.h"

#include "platform/win32/wide_text.h"
#include "playback/play_clock.h"

#include <commdlg.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

namespace velquist::win32 {
namespace {

// Room for the longest path the dialog can give back.
constexpr std::size_t kPathCapacity = 32768;

std::wstring wide(std::string_view text) {
    return toApiText(text).value_or(std::wstring());
}

// Milliseconds on the steady clock (the performance counter): the timer's own messages say
// nothing precise about when they were due.
std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setTimer(HWND window, std::int64_t intervalMs) {
    // Setting a timer that runs already replaces it: its period starts again now.
    SetTimer(window, Win32Platform::kClockTimer,
             static_cast<UINT>(std::max<std::int64_t>(intervalMs, USER_TIMER_MINIMUM)), nullptr);
}

} // namespace

void Win32Platform::showMessageBox(const std::string& text, MessageStyle style) {
    const UINT icon = style == MessageStyle::Warning ? MB_ICONEXCLAMATION : 0;
    MessageBoxW(window_, wide(text).c_str(), L"Velquist", MB_OK | icon);
}

std::vector<std::string> Win32Platform::showOpenDialog(const std::string& title,
                                                       const std::vector<FileFilter>& filters) {
    // The file types: each one's name and pattern, and the empty name that ends the list.
    std::wstring filter;
    for (const FileFilter& type : filters) {
        filter += wide(type.name);
        filter += L'\0';
        filter += wide(type.pattern);
        filter += L'\0';
    }
    filter += L'\0';
    const std::wstring caption = wide(title);
    const std::wstring firstFolder = wide(files().currentDirectory());
    std::wstring file(kPathCapacity, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = firstFolder.empty() ? nullptr : firstFolder.c_str();
    dialog.lpstrTitle = caption.c_str();
    // No read-only check box and no existence check: a typed name comes back as it is. The
    // current directory is left at the chosen file's folder (no OFN_NOCHANGEDIR), and the
    // choice is kept out of the system's recent documents: the program records nothing.
    // Several files may be chosen at once.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_DONTADDTORECENT | OFN_ALLOWMULTISELECT;
    if (!GetOpenFileNameW(&dialog)) {
        return {}; // Cancel, or a dialog that could not be shown
    }
    // One file: its full path. Several: their folder, then each file's name; NULs between
    // them and two at the end.
    std::vector<std::wstring> parts;
    for (std::size_t at = 0; at < file.size() && file[at] != L'\0';) {
        const std::size_t end = file.find(L'\0', at);
        parts.push_back(file.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> chosen;
    if (parts.size() == 1) {
        chosen.push_back(fromApiText(parts.front()));
    }
    for (std::size_t k = 1; k < parts.size(); ++k) {
        std::wstring path = parts.front();
        if (!path.empty() && path.back() != L'\\') {
            path += L'\\';
        }
        chosen.push_back(fromApiText(path + parts[k]));
    }
    return chosen;
}

Win32Platform::Win32Platform(System& system, std::function<void()> showCurrentState)
    : WindowPlatform(system, std::move(showCurrentState)), clock_(kPlayClockTickMs) {}

void Win32Platform::setClockRunning(bool on) {
    if (on) {
        // The entry's first second is whole, also when the clock ran or was held.
        clock_.switchOn(steadyMs());
        setTimer(window_, kPlayClockTickMs);
    } else {
        clock_.switchOff();
        KillTimer(window_, kClockTimer);
    }
}

std::uint32_t Win32Platform::holdClock() {
    const std::uint32_t counted = clock_.hold(steadyMs());
    KillTimer(window_, kClockTimer);
    return counted;
}

void Win32Platform::releaseClock() {
    if (const std::optional<std::int64_t> rest = clock_.release(steadyMs())) {
        setTimer(window_, *rest);
    }
}

bool Win32Platform::clockTicked() {
    bool wholeSecondAgain = false;
    if (!clock_.tick(steadyMs(), wholeSecondAgain)) {
        // A tick the timer had queued before it was stopped or held.
        return false;
    }
    if (wholeSecondAgain) {
        setTimer(window_, kPlayClockTickMs);
    }
    return true;
}

} // namespace velquist::win32
