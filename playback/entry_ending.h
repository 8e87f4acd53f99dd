#pragma once

#include "core/working_state.h"
#include "platform/platform.h"
#include "playback/telling.h"

namespace velquist {

// How the entry's player was ended.
enum class Ending {
    Gone,    // nothing of the player was found
    Closed,  // its window was asked to close, or it was asked to quit or end
    Stopped, // the user's own player was asked to stop playing
    Missed,  // the user's own player offers no control to stop it
};

// Ends the playing entry's player and its fade, as the entry's time being reached does: a
// pause ends first (a held player is continued, so that it can take the request to close).
// The player is no longer followed afterwards, and the notes kept since the entry started are
// dropped. A close request that cannot be made is told as `telling` says. The clock is left as
// it is.
Ending endEntry(WorkingState& state, const Platform& platform, Telling telling);

// Switches the play clock off.
void stopClock(WorkingState& state, const Platform& platform);

} // namespace velquist
