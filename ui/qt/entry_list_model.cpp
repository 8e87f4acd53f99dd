/*
 * Serves a ShownList's items to Qt views by reading them in place. The row count views see is a
 * cached copy that changes only in announce, so a view learns of new rows before it asks for them.
 */
#include "ui/qt/entry_list_model.h"

namespace velquist {

EntryListModel::EntryListModel(const ShownList& items, QObject* parent)
    : QAbstractListModel(parent), items_(items), rows_(static_cast<int>(items.count())) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    // A list has no children: only the invisible root has rows.
    return parent.isValid() ? 0 : rows_;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    const std::string_view item = items_.item(static_cast<std::size_t>(index.row()));
    // The size is passed because a string_view need not end in a nul.
    return QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
}

void EntryListModel::announce(const ShownList::Change& change) {
    const int count = static_cast<int>(change.count);
    switch (change.kind) {
    case ShownList::Change::Kind::Added:
        // Here count is the new total, not the number added: first 3 and count 5 insert rows 3 and
        // 4.
        beginInsertRows({}, static_cast<int>(change.first), count - 1);
        rows_ = count;
        endInsertRows();
        break;
    case ShownList::Change::Kind::Reset:
        beginResetModel();
        rows_ = count;
        endResetModel();
        break;
    case ShownList::Change::Kind::None:
        break;
    }
}

} // namespace velquist
