#include "ui/win32/entry_box.h"

#include "form/window_layout.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/accessible_name.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>

namespace velquist::win32 {
namespace {

int textHeight(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics.tmHeight + 2;
}

} // namespace

EntryBox::EntryBox(HWND parent, int id, const std::string& accessibleName) {
    // Never sorted: the items keep the order the program appended them in. The box keeps each
    // item's text, as the system's own boxes do.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN |
                        CBS_AUTOHSCROLL | CBS_HASSTRINGS;
    box_ = CreateWindowExW(0, WC_COMBOBOXW, L"", style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (box_ != nullptr && GetComboBoxInfo(box_, &info)) {
        list_ = info.hwndList;
    }
    // Common controls 6 sizes the drop-down by its row count, not by the box's height.
    SendMessageW(box_, CB_SETMINVISIBLE, kDropDownRows, 0);
    nameForAccessibility(box_, accessibleName);
}

EntryBox::~EntryBox() {
    clearAccessibleName(box_);
}

void EntryBox::setFont(HFONT font) {
    font_ = font;
    SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Widths measured in the old font no longer hold: measure every item again.
    widestItem_ = 0;
    const auto count = SendMessageW(box_, CB_GETCOUNT, 0, 0);
    HDC dc = GetDC(box_);
    const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    std::wstring text;
    for (LRESULT i = 0; i < count; ++i) {
        text.resize(static_cast<std::size_t>(SendMessageW(box_, CB_GETLBTEXTLEN, i, 0)) + 1);
        const auto length =
            SendMessageW(box_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(std::max<LRESULT>(length, 0)),
                              &size);
        widestItem_ = std::max(widestItem_, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(box_, dc);
    fitDropDownWidth();
}

void EntryBox::place(int left, int top, int width, int height) {
    // Without common controls 6 the box's height is the open drop-down's.
    SetWindowPos(box_, nullptr, left, top, width, height + kDropDownRows * textHeight(box_, font_),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A combo box's closed height follows its edit field's: set the field so that the whole
    // box comes out at `height`, whatever the borders of the system's theme.
    for (int attempt = 0; attempt < 2; ++attempt) {
        RECT rect{};
        GetWindowRect(box_, &rect);
        const int difference = height - (rect.bottom - rect.top);
        if (difference == 0) {
            break;
        }
        const auto field = static_cast<int>(SendMessageW(box_, CB_GETITEMHEIGHT, -1, 0));
        SendMessageW(box_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                     std::max(1, field + difference));
    }
    fitDropDownWidth();
}

void EntryBox::fitDropDownWidth() {
    RECT box{};
    GetWindowRect(box_, &box);
    // The widest item with its margins and the scroll bar, never narrower than the box and
    // never wider than the work area of the screen the box is on.
    int width = std::max(static_cast<int>(box.right - box.left),
                         widestItem_ + 2 * GetSystemMetrics(SM_CXEDGE) + 8 +
                             GetSystemMetrics(SM_CXVSCROLL));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(box_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        width = std::min(width, static_cast<int>(monitor.rcWork.right - monitor.rcWork.left));
    }
    SendMessageW(box_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void EntryBox::showItems(const ShownList& items, const ShownList::Change& change) {
    if (change.kind == ShownList::Change::Kind::None) {
        return;
    }
    // The box neither redraws nor grows its storage item by item: room for all the new items
    // and their texts is made at once.
    SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
    std::size_t first = change.first;
    if (change.kind == ShownList::Change::Kind::Reset) {
        SendMessageW(box_, CB_RESETCONTENT, 0, 0);
        widestItem_ = 0;
        first = 0;
    }
    std::size_t characters = 0;
    for (std::size_t i = first; i < change.count; ++i) {
        characters += items.item(i).size() + 1;
    }
    SendMessageW(box_, CB_INITSTORAGE, change.count - first, characters * sizeof(wchar_t));
    HDC dc = GetDC(box_);
    const HGDIOBJ old =
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    for (std::size_t i = first; i < change.count; ++i) {
        const std::wstring text = toApiText(items.item(i)).value_or(std::wstring());
        SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widestItem_ = std::max(widestItem_, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(box_, dc);
    fitDropDownWidth();
    SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box_, nullptr, TRUE);
}

void EntryBox::highlightPlayingItem() {
    const auto count = SendMessageW(box_, CB_GETCOUNT, 0, 0);
    if (list_ == nullptr || count <= 0 || playing_ >= static_cast<std::size_t>(count)) {
        return;
    }
    // Straight in the list: the box's own CB_SETCURSEL would put the item's text into the edit
    // field, and what it holds is the user's until an item is picked. The list scrolls to it.
    SendMessageW(list_, LB_SETCURSEL, playing_, 0);
    // A letter typed now replaces the edit text, and the list moves to the item it starts.
    SendMessageW(box_, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void EntryBox::followTypedText() {
    if (list_ == nullptr || SendMessageW(box_, CB_GETDROPPEDSTATE, 0, 0) == FALSE) {
        return;
    }
    const std::wstring text = wideEditText();
    if (text.empty()) {
        return;
    }
    // One letter moves on past the highlighted item, as in a list; more letters keep to an
    // item they still start, the highlighted one included. The search comes round at the end.
    const auto highlighted = SendMessageW(list_, LB_GETCURSEL, 0, 0);
    const LRESULT after = highlighted == LB_ERR ? -1
                          : text.size() == 1    ? highlighted
                                                : highlighted - 1;
    const auto found = SendMessageW(box_, CB_FINDSTRING, static_cast<WPARAM>(after),
                                    reinterpret_cast<LPARAM>(text.c_str()));
    if (found != CB_ERR) {
        // In the list only: the edit field keeps what was typed.
        SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
}

std::wstring EntryBox::wideEditText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box_)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(box_, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string EntryBox::editText() const {
    return fromApiText(wideEditText());
}

void EntryBox::setEditText(const std::string& text) {
    SetWindowTextW(box_, toApiText(text).value_or(std::wstring()).c_str());
}

} // namespace velquist::win32
