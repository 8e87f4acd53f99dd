#pragma once

#include "form/state_view.h"

#include <windows.h>

#include <string>

namespace velquist::win32 {

/// An editable combo box showing one entry list without holding the items' texts itself.
///
/// The box is owner-drawn without stored strings: it keeps only a count of items, and draws
/// each from the list when it is shown. Such a box leaves its edit field alone when the user
/// picks an item, so `showPickedItem()` puts the item's text there, exactly as a box with
/// stored strings does. Typed text stays text.
class EntryBox : public EntryBoxControl {
public:
    /// Makes the box as a child `id` of `parent`, in tab order after the controls made before.
    EntryBox(HWND parent, int id);
    EntryBox(const EntryBox&) = delete;
    EntryBox& operator=(const EntryBox&) = delete;
    ~EntryBox() override;

    HWND handle() const { return box_; }

    /// Places the box: `height` is the closed box's height; the drop-down opens below it.
    void place(int left, int top, int width, int height);
    void setFont(HFONT font);

    /// The parent's WM_DRAWITEM for this box.
    void drawItem(const DRAWITEMSTRUCT& draw) const;

    /// The user picked an item (from the drop-down or with the arrow keys): its text goes into
    /// the edit field, all of it selected. Nothing when no item is picked.
    void showPickedItem();

    void showItems(const ShownList& items, const ShownList::Change& change) override;
    std::string editText() const override;
    void setEditText(const std::string& text) override;

private:
    std::wstring itemText(WPARAM index) const;
    int itemHeight() const;

    HWND box_ = nullptr;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
    const ShownList* items_ = nullptr;
};

} // namespace velquist::win32
