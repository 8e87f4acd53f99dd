#pragma once

#include "core/entry_list.h"
#include "core/working_state.h"
#include "form/shown_list.h"

#include <cstddef>
#include <string>

namespace velquist {

/// One of the window's two combo boxes, as each front end drives its own control.
class EntryBoxControl {
public:
    virtual ~EntryBoxControl() = default;

    /// The box's items as `items` now shows them, after `change`.
    virtual void showItems(const ShownList& items, const ShownList::Change& change) = 0;
    /// The text in the box's edit field.
    virtual std::string editText() const = 0;
    virtual void setEditText(const std::string& text) = 0;
    /// The item the drop-down highlights and scrolls to when it opens: the current entry's.
    /// Its edit text stays as it is.
    virtual void setPlayingItem(std::size_t index) = 0;
};

/// How the working state is shown: the time box and the name box, each with its list's items
/// and current text. Both front ends show the state through this, after every event.
class StateView {
public:
    /// `state` and both boxes must outlive the view.
    StateView(WorkingState& state, EntryBoxControl& timeBox, EntryBoxControl& nameBox)
        : state_(state), timeItems_(state.cmbTime), nameItems_(state.cmbSpc), timeBox_(timeBox),
          nameBox_(nameBox) {}

    /// Brings both boxes in line with the state: new items announced, current texts shown,
    /// and the current entry's item the one each drop-down opens on.
    /// Safe to run at any time, also from inside a message box's event loop.
    void show();

    /// The user changed a box's text (typed, or picked an item): the state has it at once.
    /// Changes the view makes itself while showing the state are not the user's and are
    /// ignored.
    void timeTextEdited(const std::string& text) { takeEditedText(state_.cmbTime, text); }
    void nameTextEdited(const std::string& text) { takeEditedText(state_.cmbSpc, text); }

    const ShownList& timeItems() const { return timeItems_; }
    const ShownList& nameItems() const { return nameItems_; }

private:
    void takeEditedText(EntryList& list, const std::string& text);
    static void showCurrentText(EntryBoxControl& box, const EntryList& list);

    WorkingState& state_;
    ShownList timeItems_;
    ShownList nameItems_;
    EntryBoxControl& timeBox_;
    EntryBoxControl& nameBox_;
    bool showing_ = false;
};

} // namespace velquist
