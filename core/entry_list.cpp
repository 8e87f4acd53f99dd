#include "core/entry_list.h"

#include <algorithm>
#include <utility>

namespace velquist {

bool EntryList::append(std::string item) {
    if (full()) {
        return false;
    }
    items_.push_back(std::move(item));
    return true;
}

void EntryList::reserveMore(std::size_t more) {
    items_.reserve(std::min(kCapacity, items_.size() + more));
}

const std::string& EntryList::item(long long index) const {
    static const std::string empty;
    if (index < 0 || static_cast<unsigned long long>(index) >= items_.size()) {
        return empty;
    }
    return items_[static_cast<std::size_t>(index)];
}

} // namespace velquist
