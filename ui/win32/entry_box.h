#pragma once

#include "form/state_view.h"

#include <windows.h>

#include <cstddef>
#include <string>

namespace velquist::win32 {

/// An editable combo box showing one entry list: a standard box that holds its items' texts,
/// so that the system's accessibility, type-ahead in the open list and `CB_GETLBTEXT` all
/// see them. Typed text stays text.
class EntryBox : public EntryBoxControl {
public:
    /// Makes the box as a child `id` of `parent`, in tab order after the controls made before,
    /// called `accessibleName` for assistive technology.
    EntryBox(HWND parent, int id, const std::string& accessibleName);
    EntryBox(const EntryBox&) = delete;
    EntryBox& operator=(const EntryBox&) = delete;
    ~EntryBox() override;

    HWND handle() const { return box_; }

    /// Places the box: `height` is the closed box's height; the drop-down opens below it.
    void place(int left, int top, int width, int height);
    void setFont(HFONT font);

    /// The drop-down has opened: it highlights the current entry's item and scrolls to it.
    void highlightPlayingItem();
    /// The user typed into the box: while the drop-down is open, it highlights the next item
    /// that starts with the typed letter (from the highlighted one on), or with the whole text.
    void followTypedText();

    void showItems(const ShownList& items, const ShownList::Change& change) override;
    std::string editText() const override;
    void setEditText(const std::string& text) override;
    void setPlayingItem(std::size_t index) override { playing_ = index; }

private:
    void fitDropDownWidth();
    std::wstring wideEditText() const;

    HWND box_ = nullptr;
    HWND list_ = nullptr;
    HFONT font_ = nullptr;
    std::size_t playing_ = 0;
    int widestItem_ = 0; // pixels, in the box's font
};

} // namespace velquist::win32
