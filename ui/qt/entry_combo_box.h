#pragma once

#include <QComboBox>

#include <cstddef>

namespace velquist {

/// An editable combo box whose drop-down opens on the current entry's item, highlighted and
/// scrolled into view, whatever its edit field holds; the edit text changes only when the
/// user picks.
class EntryComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    /// The row the drop-down opens on; none when the box has no such row.
    void setPlayingRow(std::size_t row) { playingRow_ = row; }
    /// Takes the new items from `first` on into the width of the widest item, which the
    /// drop-down is made wide enough to show; from the first item when `first` is 0.
    void measureItems(int first);

    void showPopup() override;

private:
    void fitPopupWidth();

    std::size_t playingRow_ = 0;
    int widestItem_ = 0; // pixels, in the drop-down's font
};

} // namespace velquist
