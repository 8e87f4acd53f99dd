#pragma once

#include "core/working_state.h"
#include "platform/platform.h"
#include "playback/telling.h"

namespace velquist {

// The play clock `Timer1` ticks once a second, and each tick counts one second of the entry:
// both windows set their timers to this.
inline constexpr int kPlayClockTickMs = 1000;

// One tick of the play clock: counts a second and, when the entry's time is reached, ends
// the entry's player (closes its window, or asks it to quit or stop) and starts the next entry.
void Timer1_Timer(WorkingState& state, const Platform& platform);

// Ends the playing entry as its time being reached does: its player is asked to close and
// the next entry that can be played starts (see playFrom). The clock stops after the last
// entry, and when the entry never had a player to follow and no window carried its title.
void endPlayingEntry(WorkingState& state, const Platform& platform, Telling telling);

} // namespace velquist
