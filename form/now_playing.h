#pragma once

#include "core/working_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velquist {

/// What the desktop's media controls and the taskbar show of the playing entry.
struct NowPlaying {
    bool playing = false;       // the play clock runs, or holds in a pause
    bool paused = false;        // the entry is paused
    bool canGoPrevious = false; // an entry plays and one comes before it
    std::int64_t entry = 0;     // the entry's index in the lists
    std::string name;           // the entry's name as its list gives it
    std::string path;           // the file its player was started with
    std::int64_t position = 0;  // seconds counted so far
    // The seconds at which the entry ends, as the clock reads the time box; nothing when it
    // never ends by itself.
    std::optional<std::int64_t> length;

    friend bool operator==(const NowPlaying&, const NowPlaying&) = default;
};

/// The entry that plays, as the state has it now; while the clock is stopped nothing plays,
/// and only `playing` (false) and `entry` tell anything.
NowPlaying nowPlaying(const WorkingState& state);

} // namespace velquist
