#include "ui/qt/entry_box.h"

#include "form/window_layout.h"

#include <QListView>

#include <utility>

namespace velquist {

QComboBox* QtEntryBox::create(const QString& name, const QString& accessibleName,
                              const ShownList& items, QWidget* parent,
                              std::function<void(const std::string&)> edited) {
    model_.emplace(items);
    box_ = new EntryComboBox(parent);
    box_->setObjectName(name);
    box_->setAccessibleName(accessibleName);
    box_->setMaxVisibleItems(kDropDownRows);
    box_->setEditable(true);
    // The box shows the list as the program appended it; what the user types stays text.
    box_->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the box holds exactly what was typed: completing "1" to "120"
    // inline would change the time the clock waits for.
    box_->setCompleter(nullptr);
    box_->setModel(&*model_);
    box_->setItems(items);
    // A list can hold 32,767 entries: with rows of one height the drop-down lays them out
    // without measuring each.
    if (auto* view = qobject_cast<QListView*>(box_->view())) {
        view->setUniformItemSizes(true);
    }
    // Typing and picking from the drop-down both end here.
    QObject::connect(
        box_, &QComboBox::editTextChanged, box_,
        [edited = std::move(edited)](const QString& text) { edited(text.toStdString()); });
    return box_;
}

void QtEntryBox::onPicked(std::function<void(std::size_t index)> picked) {
    box_->onPicked([picked = std::move(picked)](int row) {
        if (row >= 0) {
            picked(static_cast<std::size_t>(row));
        }
    });
}

void QtEntryBox::showItems(const ShownList& /*items*/, const ShownList::Change& change) {
    model_->announce(change);
    if (change.kind != ShownList::Change::Kind::None) {
        box_->itemsAdded(change.kind == ShownList::Change::Kind::Reset ? 0 : change.first);
    }
}

void QtEntryBox::setPlayingItem(std::size_t index) {
    box_->setPlayingRow(index);
}

std::string QtEntryBox::editText() const {
    return box_->currentText().toStdString();
}

void QtEntryBox::setEditText(const std::string& text) {
    box_->setEditText(QString::fromStdString(text));
}

} // namespace velquist
