#include "form/held_messages.h"

#include <algorithm>
#include <utility>

namespace velquist {
namespace {

std::size_t linesOf(const std::string& text) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

void HeldMessages::release(bool keepCollected) {
    if (holds_ > 0) {
        --holds_;
    }
    if (holds_ == 0 && !keepCollected) {
        showCollected();
    }
}

void HeldMessages::showMessage(const std::string& text, MessageStyle style) {
    if (holds_ == 0 && shown_.empty()) {
        window_.showMessage(text, style);
        return;
    }
    collect(text, style);
    if (holds_ == 0) {
        showCollected();
    }
}

void HeldMessages::collect(const std::string& text, MessageStyle style) {
    warning_ = warning_ || style == MessageStyle::Warning;
    if (!seen_.insert(text).second) {
        return;
    }
    // The first text is shown whole; the others while they fit, each after a blank line. Once
    // one does not fit, none after it is shown either, so the box keeps their order.
    const std::size_t lines = linesOf(text);
    if (shown_.empty() || (leftOut_ == 0 && linesShown_ + 1 + lines <= kLinesShown)) {
        linesShown_ += (shown_.empty() ? 0 : 1) + lines;
        shown_.push_back(text);
    } else {
        ++leftOut_;
    }
}

void HeldMessages::showCollected() {
    if (shown_.empty()) {
        return;
    }
    std::string box = shown_.front();
    for (std::size_t i = 1; i < shown_.size(); ++i) {
        box += "\n\n";
        box += shown_[i];
    }
    if (leftOut_ > 0) {
        box += "\n\nand " + std::to_string(leftOut_) + " more.";
    }
    const MessageStyle style = warning_ ? MessageStyle::Warning : MessageStyle::Plain;
    // Collecting starts afresh before the box opens: what comes while it is up is for the
    // next one.
    shown_.clear();
    seen_ = {}; // a flood's texts give their memory back
    linesShown_ = 0;
    leftOut_ = 0;
    warning_ = false;
    window_.showMessage(box, style);
}

} // namespace velquist
