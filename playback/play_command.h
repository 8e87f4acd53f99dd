#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

namespace velquist {

// "Play": starts the current entry, the one txtSpcCount points at.
void cmdPlay_Click(WorkingState& state, const Platform& platform);

// The player whose window is closed at the entry's end becomes `next` (nothing once the entry
// has ended); the one followed before, if another, is given back to the system.
void followPlayer(WorkingState& state, const Platform& platform, const PlayerIdentity& next);

} // namespace velquist
