#pragma once

#include "core/working_state.h"

#include <string>

namespace velquist {

/// Where the list stands, as the window shows it and screen readers read it: while an entry
/// plays, its number of the count and its elapsed and whole time ("3 / 12, 0:42 / 1:30", and
/// ", paused" while paused); while stopped, what the list holds ("12 entries, 23:45"), after
/// why the clock stopped by itself, when it did. The notes kept since the entry started (the
/// entries skipped on the way to it) come first.
std::string positionText(const WorkingState& state);

/// Seconds as the window shows a time: "0:42", "1:30", "1:02:03".
std::string clockText(std::int64_t seconds);

} // namespace velquist
