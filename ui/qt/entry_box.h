#pragma once

#include "form/state_view.h"
#include "ui/qt/entry_combo_box.h"
#include "ui/qt/entry_list_model.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QWidget;

namespace velquist {

/// An editable combo box showing one entry list, as the state view drives it.
class QtEntryBox : public EntryBoxControl {
public:
    /// Makes the box, named `name` and called `accessibleName` for assistive technology, in
    /// `parent`, showing `items` (which must outlive it). Every change of its text, typed or
    /// picked, goes to `edited`.
    QComboBox* create(const QString& name, const QString& accessibleName, const ShownList& items,
                      QWidget* parent, std::function<void(const std::string&)> edited);

    /// `picked` runs with the index of each item the user picks in the open drop-down (see
    /// EntryComboBox::onPicked).
    void onPicked(std::function<void(std::size_t index)> picked);

    void showItems(const ShownList& items, const ShownList::Change& change) override;
    std::string editText() const override;
    void setEditText(const std::string& text) override;
    void setPlayingItem(std::size_t index) override;

private:
    EntryComboBox* box_ = nullptr;
    std::optional<EntryListModel> model_;
};

} // namespace velquist
