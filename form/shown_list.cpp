#include "form/shown_list.h"

namespace velquist {

ShownList::Change ShownList::catchUp() {
    const std::size_t count = list_.count();
    if (count > shown_) {
        const Change change{Change::Kind::Added, shown_, count};
        shown_ = count;
        return change;
    }
    if (count < shown_) {
        // A list shrinks only when an Open that failed is undone; then start afresh rather
        // than show items that are gone.
        shown_ = count;
        return {Change::Kind::Reset, 0, count};
    }
    return {Change::Kind::None, 0, count};
}

} // namespace velquist
