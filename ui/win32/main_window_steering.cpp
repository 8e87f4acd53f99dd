// The window's steering controls: Pause (Resume while paused), Previous, Stop and Next under
// the two rows as designed, where the list stands below them, the tooltips, and the keyboard
// shortcuts that act as the buttons do.

#include "ui/win32/main_window.h"

#include "form/shown_controls.h"
#include "form/window_layout.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/symbol_button.h"

#include <commctrl.h>

#include <array>
#include <cstddef>
#include <string>

namespace velquist::win32 {
namespace {

std::wstring wide(const std::string& text) {
    return toApiText(text).value_or(std::wstring());
}

void place(HWND control, const LayoutRect& r) {
    SetWindowPos(control, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The accelerator entry of a shortcut that sends the command of the button `id`.
ACCEL acceleratorOf(const Shortcut& shortcut, int id) {
    ACCEL accel{};
    accel.fVirt = static_cast<BYTE>(
        FVIRTKEY | (shortcut.modifier == ShortcutModifier::Ctrl ? FCONTROL : FALT));
    switch (shortcut.key) {
    case ShortcutKey::O:
        accel.key = 'O';
        break;
    case ShortcutKey::P:
        accel.key = 'P';
        break;
    case ShortcutKey::S:
        accel.key = 'S';
        break;
    case ShortcutKey::Space:
        accel.key = VK_SPACE;
        break;
    case ShortcutKey::Left:
        accel.key = VK_LEFT;
        break;
    case ShortcutKey::Right:
        accel.key = VK_RIGHT;
        break;
    }
    accel.cmd = static_cast<WORD>(id);
    return accel;
}

// The id of the window's `button`.
int idOf(WindowButton button) {
    switch (button) {
    case WindowButton::Open:
        return MainWindow::kCmdOpenId;
    case WindowButton::Play:
        return MainWindow::kCmdPlayId;
    case WindowButton::Pause:
        return MainWindow::kCmdPauseId;
    case WindowButton::Previous:
        return MainWindow::kCmdPreviousId;
    case WindowButton::Stop:
        return MainWindow::kCmdStopId;
    case WindowButton::Next:
        return MainWindow::kCmdNextId;
    }
    return 0;
}

// Sets `control`'s text when it differs, so that an unchanged text is not drawn again.
void showText(HWND control, const std::wstring& text, std::wstring& shown) {
    if (text != shown) {
        SetWindowTextW(control, text.c_str());
        shown = text;
    }
}

} // namespace

void MainWindow::createSteeringControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // An ordinary push button, as "Open Spc List" and "Play" are.
    shownPauseCaption_ = wide(kPauseCaption);
    cmdPause_ =
        CreateWindowExW(0, WC_BUTTONW, shownPauseCaption_.c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(INT_PTR{kCmdPauseId}), instance, nullptr);
    cmdPrevious_ = makeSymbolButton(window_, kCmdPreviousId, kCmdPreviousAccessibleName);
    cmdStop_ = makeSymbolButton(window_, kCmdStopId, kCmdStopAccessibleName);
    cmdNext_ = makeSymbolButton(window_, kCmdNextId, kCmdNextAccessibleName);
    // Text only, never a tab stop; cut short with an ellipsis where the window is too narrow
    // (its whole text is still what the system's accessibility reads).
    lblPosition_ = CreateWindowExW(
        0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 0,
        0, window_, reinterpret_cast<HMENU>(INT_PTR{kLblPositionId}), instance, nullptr);

    tips_.create(window_);
    tips_.add(cmdOpen_, kCmdOpenTip);
    tips_.add(cmdPlay_, kCmdPlayTip);
    tips_.add(cmdPause_, kCmdPauseTip);
    tips_.add(cmdPrevious_, kCmdPreviousTip);
    tips_.add(cmdStop_, kCmdStopTip);
    tips_.add(cmdNext_, kCmdNextTip);
    createShortcuts();
}

void MainWindow::createShortcuts() {
    // As the tooltips name them.
    std::array<ACCEL, kShortcuts.size()> keys{};
    for (std::size_t i = 0; i < kShortcuts.size(); ++i) {
        keys[i] = acceleratorOf(kShortcuts[i], idOf(kShortcuts[i].button));
    }
    shortcuts_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

bool MainWindow::translateShortcut(MSG& message) {
    return shortcuts_ != nullptr && window_ != nullptr &&
           TranslateAcceleratorW(window_, shortcuts_, &message) != 0;
}

void MainWindow::layOutSteering(const ControlPlaces& places) {
    place(cmdPause_, places.cmdPause);
    place(cmdPrevious_, places.cmdPrevious);
    place(cmdStop_, places.cmdStop);
    place(cmdNext_, places.cmdNext);
    place(lblPosition_, places.lblPosition);
    // Drawn whole again at its new width: where it was cut short, it may now show more.
    InvalidateRect(lblPosition_, nullptr, TRUE);
}

void MainWindow::showSteering() {
    const ShownControls shown = shownControls(form_.state());
    const HWND focus = GetFocus();
    EnableWindow(cmdPause_, shown.pauseEnabled ? TRUE : FALSE);
    EnableWindow(cmdPrevious_, shown.previousEnabled ? TRUE : FALSE);
    EnableWindow(cmdStop_, shown.stopEnabled ? TRUE : FALSE);
    EnableWindow(cmdNext_, shown.nextEnabled ? TRUE : FALSE);
    showText(cmdPause_, wide(shown.pauseCaption), shownPauseCaption_);
    showText(lblPosition_, wide(shown.position), shownPosition_);
    // A button that the focus was on and that no longer applies (Stop, once stopped) hands
    // the keyboard to "Play", the button that starts the list again.
    if (focus != nullptr && IsChild(window_, focus) && !IsWindowEnabled(focus)) {
        SetFocus(cmdPlay_);
    }
}

bool MainWindow::onSteeringCommand(int id) {
    const HWND button = GetDlgItem(window_, id);
    if (id != kCmdPauseId && id != kCmdPreviousId && id != kCmdStopId && id != kCmdNextId) {
        return false;
    }
    // A shortcut acts as its button does: not at all while the button is disabled.
    if (!IsWindowEnabled(button)) {
        return true;
    }
    switch (id) {
    case kCmdPauseId:
        form_.pauseOrResume();
        break;
    case kCmdPreviousId:
        form_.previousEntry();
        break;
    case kCmdStopId:
        form_.stopPlaying();
        break;
    case kCmdNextId:
        form_.nextEntry();
        break;
    default:
        break;
    }
    showState();
    return true;
}

bool MainWindow::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_BUTTON) {
        return false;
    }
    if (item.hwndItem == cmdPrevious_) {
        drawSymbolButton(item, ButtonSymbol::Previous);
    } else if (item.hwndItem == cmdStop_) {
        drawSymbolButton(item, ButtonSymbol::Stop);
    } else if (item.hwndItem == cmdNext_) {
        drawSymbolButton(item, ButtonSymbol::Next);
    } else {
        return false;
    }
    return true;
}

void MainWindow::closing() {
    form_.closing();
}

} // namespace velquist::win32
