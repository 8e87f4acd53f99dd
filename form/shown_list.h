#pragma once

#include "core/entry_list.h"

#include <cstddef>
#include <string_view>

namespace velquist {

/// The items a combo box shows of one of the logic's entry lists, read in place, never copied:
/// the item source of both front ends' boxes.
///
/// The list grows behind the box's back (a handler appends while it runs), so only the items
/// announced so far are shown; `catchUp()` says what changed since the last announcement.
class ShownList {
public:
    /// What the box must be told so that it shows the list as it now stands.
    struct Change {
        enum class Kind { None, Added, Reset };
        Kind kind = Kind::None;
        std::size_t first = 0; // the first new item (Added)
        std::size_t count = 0; // the items shown after the change
    };

    /// `list` must outlive this object. Whatever it holds already counts as announced.
    explicit ShownList(const EntryList& list) : list_(list), shown_(list.count()) {}

    /// Announces the items appended since the last call. Calling it again gives `None`.
    Change catchUp();

    std::size_t count() const { return shown_; }

    /// Item `index`; the empty text for an item not shown. Valid until the list grows.
    std::string_view item(std::size_t index) const {
        return index < shown_ ? list_.item(static_cast<long long>(index)) : std::string_view{};
    }

private:
    const EntryList& list_;
    std::size_t shown_;
};

} // namespace velquist
