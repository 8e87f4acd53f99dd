#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velquist {

// An append-only list of texts with an editable current text: the time list and the name
// list. Items keep the order they were appended in; nothing is ever sorted or removed.
class EntryList {
public:
    // The entry index and a list's count are 16-bit signed numbers, so a list ends here.
    static constexpr std::size_t kCapacity = 32767;

    // Appends `item`; false, and nothing appended, when the list is full.
    bool append(std::string item);

    // Makes room for `more` items at once (never past the capacity), so that a long list
    // is not copied again and again as it grows.
    void reserveMore(std::size_t more);

    // Item `index`; the empty text at or past the end (and for a negative index).
    const std::string& item(long long index) const;

    std::size_t count() const { return items_.size(); }
    bool full() const { return items_.size() >= kCapacity; }
    const std::vector<std::string>& items() const { return items_; }

    // The text the box shows, which the program sets and the user may edit.
    std::string currentText;

private:
    std::vector<std::string> items_;
};

} // namespace velquist
