#include "ui/win32/win32_platform.h"

#include "platform/win32/wide_text.h"
#include "playback/play_clock.h"

#include <commdlg.h>

#include <string_view>

namespace velquist::win32 {
namespace {

// Room for the longest path the dialog can give back.
constexpr std::size_t kPathCapacity = 32768;

std::wstring wide(std::string_view text) {
    return toApiText(text).value_or(std::wstring());
}

} // namespace

void Win32Platform::showMessageBox(const std::string& text, MessageStyle style) {
    const UINT icon = style == MessageStyle::Warning ? MB_ICONEXCLAMATION : 0;
    MessageBoxW(window_, wide(text).c_str(), L"Velquist", MB_OK | icon);
}

std::optional<std::string> Win32Platform::showOpenDialog(const std::string& title,
                                                         const std::string& filterName,
                                                         const std::string& pattern) {
    // One file type: its name, its pattern, and the empty name that ends the list.
    std::wstring filter = wide(filterName);
    filter += L'\0';
    filter += wide(pattern);
    filter += L'\0';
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
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_DONTADDTORECENT;
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt; // Cancel, or a dialog that could not be shown
    }
    file.resize(file.find(L'\0'));
    return fromApiText(file);
}

void Win32Platform::setClockRunning(bool on) {
    if (on) {
        // Setting a running timer again replaces it: the entry's first second is whole.
        SetTimer(window_, kClockTimer, kPlayClockTickMs, nullptr);
    } else {
        KillTimer(window_, kClockTimer);
    }
}

std::uint32_t Win32Platform::holdClock() {
    KillTimer(window_, kClockTimer);
    return 0;
}

void Win32Platform::releaseClock() {
    SetTimer(window_, kClockTimer, kPlayClockTickMs, nullptr);
}

} // namespace velquist::win32
