#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

namespace velquist {

// One tick of the play clock: counts a second and, when the entry's time is reached, ends
// the entry's player (closes its window, or asks it to quit or stop) and starts the next entry.
void Timer1_Timer(WorkingState& state, Platform& platform);

} // namespace velquist
