#pragma once

#include "form/shown_list.h"

#include <QAbstractListModel>

namespace velquist {

/// Shows the items of one of the logic's entry lists in a combo box, item for item, without
/// copying them: the Qt face of a `ShownList`.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    /// `items` must outlive the model.
    explicit EntryListModel(const ShownList& items, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// Tells the views what `change` did to the items.
    void announce(const ShownList::Change& change);

private:
    const ShownList& items_;
    int rows_;
};

} // namespace velquist
