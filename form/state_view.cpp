#include "form/state_view.h"

namespace velquist {

void StateView::show() {
    const bool wasShowing = showing_;
    showing_ = true;
    // Announcing the first items may make a box pick item 0 and show its text; the state's
    // current text is put back right after.
    timeBox_.showItems(timeItems_, timeItems_.catchUp());
    nameBox_.showItems(nameItems_, nameItems_.catchUp());
    showCurrentText(timeBox_, state_.cmbTime);
    showCurrentText(nameBox_, state_.cmbSpc);
    // An index the boxes do not hold (none yet, or one read from a text) opens on the first.
    const auto playing =
        state_.txtSpcCount < 0 ? std::size_t{0} : static_cast<std::size_t>(state_.txtSpcCount);
    timeBox_.setPlayingItem(playing);
    nameBox_.setPlayingItem(playing);
    showing_ = wasShowing;
}

void StateView::showCurrentText(EntryBoxControl& box, const EntryList& list) {
    if (box.editText() != list.currentText) {
        box.setEditText(list.currentText);
    }
}

void StateView::takeEditedText(EntryList& list, const std::string& text) {
    if (showing_) {
        return;
    }
    list.currentText = text;
}

} // namespace velquist
