/*
 * Stores items back to back in one string with a vector of end offsets, so an item starts where
 * the one before it ends. append and dropItemsFrom are the only members that change items, and
 * each takes a new stamp from one counter shared by every list.
 */
#include "core/entry_list.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace velquist {
namespace {

std::uint64_t newItemsStamp() noexcept {
    static std::atomic<std::uint64_t> last{0};
    // Pre-incrementing from 0 makes the first stamp 1, which leaves 0 for a list that never
    // changed.
    return ++last;
}

} // namespace

bool EntryList::append(std::string_view item) {
    constexpr std::size_t kLargestText = std::numeric_limits<std::uint32_t>::max();
    // Ends are 32-bit, so the text must stay within UINT32_MAX bytes; the test is written as a
    // subtraction so that it cannot overflow.
    if (full() || item.size() > kLargestText - text_.size()) {
        return false;
    }
    text_ += item;
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    itemsStamp_ = newItemsStamp();
    return true;
}

void EntryList::reserveMore(std::size_t more, std::size_t characters) {
    ends_.reserve(std::min(kCapacity, ends_.size() + more));
    text_.reserve(text_.size() + characters);
}

void EntryList::dropItemsFrom(std::size_t count) noexcept {
    if (count >= ends_.size()) {
        return;
    }
    // Shrinking a string or a vector keeps its buffer: nothing is allocated.
    text_.resize(count == 0 ? 0 : ends_[count - 1]);
    ends_.resize(count);
    itemsStamp_ = newItemsStamp();
}

std::string_view EntryList::item(long long index) const {
    if (index < 0 || static_cast<unsigned long long>(index) >= ends_.size()) {
        return {};
    }
    const auto i = static_cast<std::size_t>(index);
    // With ends {3, 7}, item 1 is the bytes from 3 up to 7.
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - start);
}

std::vector<std::string> EntryList::items() const {
    std::vector<std::string> all;
    all.reserve(ends_.size());
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        all.emplace_back(item(static_cast<long long>(i)));
    }
    return all;
}

} // namespace velquist
