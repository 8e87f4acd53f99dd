#include "ui/win32/entry_box.h"

#include "platform/win32/wide_text.h"

#include <commctrl.h>

#include <algorithm>

namespace velquist::win32 {
namespace {

// The drop-down shows this many items before it scrolls.
constexpr int kVisibleItems = 12;

} // namespace

EntryBox::EntryBox(HWND parent, int id) {
    // Never sorted: the items keep the order the program appended them in. Owner-drawn
    // without stored strings: the items' texts stay in the logic's list.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN |
                        CBS_AUTOHSCROLL | CBS_OWNERDRAWFIXED;
    box_ = CreateWindowExW(0, WC_COMBOBOXW, L"", style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (box_ != nullptr && GetComboBoxInfo(box_, &info)) {
        edit_ = info.hwndItem;
    }
}

EntryBox::~EntryBox() = default;

void EntryBox::setFont(HFONT font) {
    font_ = font;
    SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageW(box_, CB_SETITEMHEIGHT, 0, itemHeight());
}

int EntryBox::itemHeight() const {
    HDC dc = GetDC(box_);
    const HGDIOBJ old =
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(box_, dc);
    return metrics.tmHeight + 2;
}

void EntryBox::place(int left, int top, int width, int height) {
    SetWindowPos(box_, nullptr, left, top, width, height + kVisibleItems * itemHeight(),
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
}

void EntryBox::drawItem(const DRAWITEMSTRUCT& draw) const {
    if (draw.itemID == static_cast<UINT>(-1)) {
        return; // an empty list: nothing to draw
    }
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const HGDIOBJ old = font_ != nullptr ? SelectObject(draw.hDC, font_) : nullptr;
    RECT text = draw.rcItem;
    text.left += 2;
    const std::wstring item = itemText(draw.itemID);
    DrawTextW(draw.hDC, item.c_str(), static_cast<int>(item.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (old != nullptr) {
        SelectObject(draw.hDC, old);
    }
    if ((draw.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(draw.hDC, &draw.rcItem);
    }
}

void EntryBox::showItems(const ShownList& items, const ShownList::Change& change) {
    items_ = &items;
    if (change.kind == ShownList::Change::Kind::None) {
        return;
    }
    // One message per item, but only a number each: no text is copied, and the box neither
    // redraws nor grows its storage item by item.
    SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
    std::size_t first = change.first;
    if (change.kind == ShownList::Change::Kind::Reset) {
        SendMessageW(box_, CB_RESETCONTENT, 0, 0);
        first = 0;
    }
    SendMessageW(box_, CB_INITSTORAGE, change.count - first, 0);
    for (std::size_t i = first; i < change.count; ++i) {
        SendMessageW(box_, CB_ADDSTRING, 0, 0);
    }
    SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box_, nullptr, TRUE);
}

void EntryBox::showPickedItem() {
    const LRESULT picked = SendMessageW(box_, CB_GETCURSEL, 0, 0);
    if (picked == CB_ERR || edit_ == nullptr) {
        return;
    }
    // Straight into the edit field: the box's own WM_SETTEXT would look the text up among the
    // items and drop the pick.
    SetWindowTextW(edit_, itemText(static_cast<WPARAM>(picked)).c_str());
    SendMessageW(edit_, EM_SETSEL, 0, -1);
}

std::string EntryBox::editText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box_)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(box_, text.data(), static_cast<int>(text.size()))));
    return fromApiText(text);
}

void EntryBox::setEditText(const std::string& text) {
    SetWindowTextW(box_, toApiText(text).value_or(std::wstring()).c_str());
}

std::wstring EntryBox::itemText(WPARAM index) const {
    if (items_ == nullptr) {
        return {};
    }
    return toApiText(items_->item(index)).value_or(std::wstring());
}

} // namespace velquist::win32
