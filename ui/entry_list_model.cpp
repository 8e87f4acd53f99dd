#include "ui/entry_list_model.h"

namespace velquist {

EntryListModel::EntryListModel(const EntryList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), shownRows_(static_cast<int>(list.count())) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    // A list has no children: only the invisible root has rows.
    return parent.isValid() ? 0 : shownRows_;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shownRows_ ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    const std::string_view item = list_.item(index.row());
    return QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
}

void EntryListModel::showNewItems() {
    const int count = static_cast<int>(list_.count());
    if (count > shownRows_) {
        beginInsertRows({}, shownRows_, count - 1);
        shownRows_ = count;
        endInsertRows();
    } else if (count < shownRows_) {
        // Lists only grow; should one ever be replaced by a shorter one, start afresh
        // rather than show rows that are gone.
        beginResetModel();
        shownRows_ = count;
        endResetModel();
    }
}

} // namespace velquist
