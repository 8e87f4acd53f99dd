#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

namespace velquist {

// The play clock `Timer1` ticks once a second, and each tick counts one second of the entry:
// both windows set their timers to this.
inline constexpr int kPlayClockTickMs = 1000;

// One tick of the play clock: counts a second and, when the entry's time is reached, ends
// the entry's player (closes its window, or asks it to quit or stop) and starts the next entry.
void Timer1_Timer(WorkingState& state, const Platform& platform);

// Ends the playing entry as its time being reached does: its player is asked to close and
// the next entry starts; after the last entry, or when no player can be found, the clock
// stops.
void endPlayingEntry(WorkingState& state, const Platform& platform);

// Stops the clock and asks the playing entry's player to close. Nothing happens while the
// clock is off.
void stopPlaying(WorkingState& state, const Platform& platform);

} // namespace velquist
