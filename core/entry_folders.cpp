#include "core/entry_folders.h"

#include <algorithm>
#include <utility>

namespace velquist {

void EntryFolders::startRun(std::size_t firstEntry, std::string folder) {
    dropRunsFrom(firstEntry);
    // A list from the folder of the list before it continues that list's run.
    if (!runs_.empty() && runs_.back().folder == folder) {
        return;
    }
    runs_.push_back({firstEntry, std::move(folder)});
}

void EntryFolders::dropRunsFrom(std::size_t count) noexcept {
    while (!runs_.empty() && runs_.back().firstEntry >= count) {
        runs_.pop_back();
    }
}

const std::string* EntryFolders::folderOf(long long index) const {
    if (index < 0) {
        return nullptr;
    }
    const auto entry = static_cast<std::size_t>(index);
    // The last run that starts at or before the entry.
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), entry,
                         [](std::size_t e, const Run& run) { return e < run.firstEntry; });
    if (after == runs_.begin()) {
        return nullptr;
    }
    return &std::prev(after)->folder;
}

} // namespace velquist
