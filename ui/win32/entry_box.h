#pragma once

#include "form/state_view.h"

#include <windows.h>

#include <string>

namespace velquist::win32 {

/// An editable combo box showing one entry list without holding the items' texts itself.
///
/// The box is owner-drawn without stored strings: it keeps only a count of items, and draws
/// each from the list when it is shown. Its list part is asked for an item's text when the user
/// picks it; that question is answered from the list too, so picking an item puts the item's
/// text in the edit field exactly as a box with stored strings does. Typed text stays text.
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

    void showItems(const ShownList& items, const ShownList::Change& change) override;
    std::string editText() const override;
    void setEditText(const std::string& text) override;

private:
    static LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    std::wstring itemText(WPARAM index) const;
    int itemHeight() const;

    HWND box_ = nullptr;
    HWND list_ = nullptr;
    HFONT font_ = nullptr;
    const ShownList* items_ = nullptr;
};

} // namespace velquist::win32
