#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

#include <cstdint>

namespace velquist {

// The listener steers the list. Each ends the playing entry's player exactly as its time
// does, without waiting for a fade, also while paused.

// Stops the clock and ends the playing entry's player. Nothing happens while the clock is off.
void stopPlaying(WorkingState& state, const Platform& platform);

// The program ends (its window closes, the session ends, it is asked to end): the entry's
// player is ended as Stop ends it, a held one continued only to be ended, and nothing asks the
// listener anything.
void endPlayingAtExit(WorkingState& state, const Platform& platform);

// Ends the playing entry as its time being reached does: the next entry starts, or the list
// ends after the last. Nothing happens while the clock is off.
void nextEntry(WorkingState& state, const Platform& platform);

// Ends the playing entry and starts the one before it. Nothing happens while the clock is
// off or the first entry plays.
void previousEntry(WorkingState& state, const Platform& platform);

// The listener chose entry `index` in the name box's list. While stopped it becomes the
// current entry, which "Play" starts; while an entry plays, the playing one ends and the chosen
// one starts at once. Choosing the entry that plays, or one the list does not hold, does
// nothing.
void chooseEntry(WorkingState& state, const Platform& platform, std::int64_t index);

// Whether Previous has an entry to go back to: an entry plays and one comes before it.
bool canGoPrevious(const WorkingState& state);

} // namespace velquist
