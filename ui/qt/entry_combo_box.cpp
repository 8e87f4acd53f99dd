#include "ui/qt/entry_combo_box.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QScreen>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace velquist {

void EntryComboBox::onPicked(std::function<void(int row)> picked) {
    picked_ = std::move(picked);
    // QComboBox's `activated` also comes from an arrow key or the wheel over the closed box,
    // and from Enter on a typed text that matches an item. The drop-down itself tells of a
    // pick alone, by the signal its frame (Qt's own container, the view's parent) sends the
    // box when an item is clicked or Enter is pressed on it: undocumented, but the same since
    // Qt 4, and the window's tests of picking fail should it ever change. The box connected
    // to it when it made the drop-down, so the box has taken the item when this runs.
    QObject* popup = view()->parent();
    const bool connected = popup != nullptr && connect(popup, SIGNAL(itemSelected(QModelIndex)),
                                                       this, SLOT(itemPicked(QModelIndex)));
    if (!connected) {
        qWarning("velquist: the drop-down does not tell of a pick; picking chooses no entry");
    }
}

void EntryComboBox::itemPicked(const QModelIndex& index) {
    if (picked_ && index.isValid()) {
        picked_(index.row());
    }
}

void EntryComboBox::itemsAdded(std::size_t first) {
    if (first == 0) {
        widestItem_ = 0;
    }
    measuredRows_ = std::min(measuredRows_, first);
}

int EntryComboBox::widestItem() {
    if (!widths_ || widths_->font() != view()->font()) {
        widths_.emplace(view()->font());
        measuredRows_ = 0;
        widestItem_ = 0;
    }
    const auto rows = static_cast<std::size_t>(count());
    for (std::size_t row = measuredRows_; row < rows; ++row) {
        const int width = items_ != nullptr
                              ? widths_->width(items_->item(row))
                              : widths_->width(itemText(static_cast<int>(row)).toStdString());
        widestItem_ = std::max(widestItem_, width);
    }
    measuredRows_ = std::max(measuredRows_, rows);
    return widestItem_;
}

void EntryComboBox::fitPopupWidth() {
    // Wide enough for the widest item, its margins, the frame and the scroll bar, and never
    // wider than the work area of the box's screen; moved left when it would stick out.
    QWidget* popup = view()->window();
    const QRect area = screen()->availableGeometry();
    const int around = popup->width() - view()->viewport()->width();
    const int wanted = std::min(
        widestItem() + 2 * view()->fontMetrics().averageCharWidth() + around, area.width());
    if (popup->width() >= wanted) {
        return;
    }
    QRect geometry = popup->geometry();
    geometry.setWidth(wanted);
    if (geometry.right() > area.right()) {
        geometry.moveRight(area.right());
    }
    if (geometry.left() < area.left()) {
        geometry.moveLeft(area.left());
    }
    popup->setGeometry(geometry);
}

void EntryComboBox::showPopup() {
    QComboBox::showPopup();
    fitPopupWidth();
    if (playingRow_ >= static_cast<std::size_t>(count())) {
        return;
    }
    // The view's current row is what the popup highlights and where the arrow keys and
    // typing move on from; the box takes an item's text only when the user picks it.
    const QModelIndex playing = model()->index(static_cast<int>(playingRow_), modelColumn());
    view()->setCurrentIndex(playing);
    view()->scrollTo(playing, QAbstractItemView::PositionAtCenter);
}

} // namespace velquist
