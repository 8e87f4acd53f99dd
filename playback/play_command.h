#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

#include <cstdint>

namespace velquist {

// "Play", pressed by the listener: starts the current entry, the one txtSpcCount points at.
// While an entry plays, its player is ended first, as Next ends it, so that the entry starts
// again. After the list has ended by itself, the first entry not yet played starts: the first
// of a list opened since, else the list's first. A missing file, or one that is not an SPC
// file, is told in a message box, and nothing else changes.
void cmdPlay_Click(WorkingState& state, const Platform& platform);

// Which way the list goes past an entry it cannot play.
enum class Direction { Forward, Backward };

// Starts entry `index` as the list goes on by itself (its clock, Next, Previous, a chosen
// entry): an entry whose file is missing or is not an SPC file is passed over for the next one
// in `direction`, with a note saying which and why. Going back, when no entry before it can be
// played, the list goes on with the entry after it. When none is left, the list ends; when no
// program can be started, it stops, saying why. Never shows a message box. The clock runs
// unless the list ended or stopped.
void playFrom(WorkingState& state, const Platform& platform, std::int64_t index,
              Direction direction);

// The player whose window is closed at the entry's end becomes `next` (nothing once the entry
// has ended); the one followed before, if another, is given back to the system.
void followPlayer(WorkingState& state, const Platform& platform, const PlayerIdentity& next);

} // namespace velquist
