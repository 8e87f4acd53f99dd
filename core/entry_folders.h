#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velquist {

// The folder each entry's name is relative to: the folder of the list it came from, or, for
// SPC files and folders opened straight, the folder their names were made relative to. Kept
// per entry, so that an entry is found where its list said, whatever is opened after it.
//
// Entries arrive a list at a time, so the folders are held as runs: each list's first entry
// and its folder. A full list of 32,767 entries from one folder takes one run.
class EntryFolders {
public:
    // The entries from `firstEntry` on, up to the next run, lie in `folder`.
    void startRun(std::size_t firstEntry, std::string folder);

    // Forgets the runs of entries from `count` on, so that an Open that failed part way leaves
    // the folders as it found them. Needs no memory.
    void dropRunsFrom(std::size_t count) noexcept;

    // The folder of entry `index`; nothing for an entry no list gave.
    const std::string* folderOf(long long index) const;

    std::size_t runCount() const { return runs_.size(); }

private:
    struct Run {
        std::size_t firstEntry;
        std::string folder;
    };
    std::vector<Run> runs_; // by firstEntry, rising
};

} // namespace velquist
