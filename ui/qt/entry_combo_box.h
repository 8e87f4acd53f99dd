#pragma once

#include "form/shown_list.h"
#include "ui/qt/text_widths.h"

#include <QComboBox>

#include <cstddef>
#include <functional>
#include <optional>

namespace velquist {

/// An editable combo box whose drop-down opens on the current entry's item, highlighted and
/// scrolled into view, whatever its edit field holds; the edit text changes only when the
/// user picks. The drop-down is made wide enough to show the widest item.
class EntryComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    /// `picked` runs with the row of each item the user picks in the open drop-down (a click,
    /// or Enter), after the box has taken its text. Nothing else counts as picking: an arrow
    /// key or the wheel over the closed box only browses, Escape closes the drop-down without
    /// a pick, and a name typed into the box stays the box's text.
    void onPicked(std::function<void(int row)> picked);

    /// The items the box's model shows, read in place to measure them; `items` must outlive
    /// the box.
    void setItems(const ShownList& items) { items_ = &items; }
    /// The row the drop-down opens on; none when the box has no such row.
    void setPlayingRow(std::size_t row) { playingRow_ = row; }
    /// Notes that the items from `first` on are new (all of them when `first` is 0: a list
    /// started afresh). They are measured when the drop-down next opens, so that loading a
    /// list costs no measuring.
    void itemsAdded(std::size_t first);
    /// The width in pixels of the widest item in the drop-down's font, measuring the items
    /// added since it was last asked.
    int widestItem();

    void showPopup() override;

private slots:
    void itemPicked(const QModelIndex& index);

private:
    void fitPopupWidth();

    std::function<void(int)> picked_;
    const ShownList* items_ = nullptr;
    std::size_t playingRow_ = 0;
    std::optional<TextWidths> widths_;
    std::size_t measuredRows_ = 0; // the rows taken into widestItem_, from the first
    int widestItem_ = 0;           // pixels, in widths_'s font
};

} // namespace velquist
