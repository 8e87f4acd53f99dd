#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

namespace velquist {

// A pause holds the entry where it stands: the count, to the millisecond, with the play
// clock; the end fade at its level; and the entry's player, by the first means the system has
// (see Players::pausePlayer). Nothing happens unless an entry plays.

// The listener pauses: the count and the player hold. Nothing happens while paused already.
void pausePlaying(WorkingState& state, const Platform& platform);

// The listener resumes: the player plays again the way it was paused, and the count goes on
// from where it held. Nothing happens unless paused.
void resumePlaying(WorkingState& state, const Platform& platform);

// The entry's player was paused, or plays again, in its own window: the count follows it.
// A resume from Velquist then asks the player to play.
void followPlayerPause(WorkingState& state, const Platform& platform);
void followPlayerResume(WorkingState& state, const Platform& platform);

// The entry ends or is replaced while paused, or the program ends: a held player is continued
// (a held process cannot take a request to close, and must never be left held) and the clock
// runs on. Nothing happens unless paused.
void endPause(WorkingState& state, const Platform& platform);

} // namespace velquist
