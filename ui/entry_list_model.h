#pragma once

#include "core/entry_list.h"

#include <QAbstractListModel>

namespace velquist {

/// Shows one of the logic's entry lists in a combo box, item for item, without copying it.
///
/// The list grows behind the model's back (a handler appends while it runs), so the model
/// shows only the rows it has announced; `showNewItems()` announces the rest in one step.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    /// `list` must outlive the model.
    explicit EntryListModel(const EntryList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// Announces the items appended since the last call. Calling it again changes nothing.
    void showNewItems();

private:
    const EntryList& list_;
    int shownRows_ = 0;
};

} // namespace velquist
