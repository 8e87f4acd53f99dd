#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velquist {

// An entry's file, looked up before the entry starts.
struct EntryFile {
    std::string path; // where its list says it is
    // Why it cannot be played ("the file does not exist", "it is not an SPC file"); empty
    // when it can.
    std::string problem;
    bool missing = false; // the problem is that no file is there
};

// The file of entry `index`: its name joined to the folder of the list it came from (the
// current directory for an entry no list gave), and whether it can be played.
EntryFile lookUpEntryFile(const WorkingState& state, const Platform& platform, std::int64_t index);

// Has the desktop open `path`, the current entry's file, with the SPC player, follows that
// player, and starts counting the entry from 0 with the clock on. Returns why no program could
// be started (the state then unchanged), or nothing once it plays.
std::optional<std::string> launchEntry(WorkingState& state, const Platform& platform,
                                       const std::string& path);

} // namespace velquist
