#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// An append-only list of texts with an editable current text: the time list and the name
// list. Items keep the order they were appended in; nothing is ever sorted or removed.
//
// The items are held one after another in a single text, each found by where it ends: a
// full list of short names then takes a fraction of the memory of a string per item.
class EntryList {
public:
    // The entry index and a list's count are 16-bit signed numbers, so a list ends here.
    static constexpr std::size_t kCapacity = 32767;

    // Appends `item`; false, and nothing appended, when the list is full.
    bool append(std::string_view item);

    // Makes room for `more` items of `characters` in all at once (never past the capacity),
    // so that a long list is not copied again and again as it grows.
    void reserveMore(std::size_t more, std::size_t characters);

    // Drops the items from `count` on, so that an Open that failed part way leaves the list
    // as it found it. Needs no memory, so it works when memory has run out.
    void dropItemsFrom(std::size_t count) noexcept;

    // Item `index`; the empty text at or past the end (and for a negative index). The view
    // is valid until the next append.
    std::string_view item(long long index) const;

    std::size_t count() const { return ends_.size(); }
    bool full() const { return ends_.size() >= kCapacity; }

    // A number that names the items as they stand, for what is worked out from them and kept
    // until they change: every change of the items gives a new one, never given before. A
    // copy has its original's; an empty list that never changed has 0.
    std::uint64_t itemsStamp() const { return itemsStamp_; }

    // Every item, as a copy.
    std::vector<std::string> items() const;

    // The text the box shows, which the program sets and the user may edit.
    std::string currentText;

private:
    std::string text_;                // the items, one after another
    std::vector<std::uint32_t> ends_; // where each item ends in text_
    std::uint64_t itemsStamp_ = 0;
};

} // namespace velquist
