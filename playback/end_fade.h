#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

#include <string>

namespace velquist {

// The end fade: an entry whose SPC file asks to fade out has its player's sound faded over
// the entry's last seconds, to silence at the entry's time, when the player is ended as ever.
// The fade never moves the entry's end: it follows the play clock and the time box.

// What the entry's file at `path` asks for, kept for its fade: nothing when fades are off or
// the file cannot be read or carries no tag.
void takeEntryFade(WorkingState& state, const Platform& platform, const std::string& path);

// At a tick of the play clock with the entry still playing, or `intoSecondMs` after one (a
// pause ends): starts the fade when it begins before the next tick, keeps it on the entry's
// time while it runs (a held fade goes on from its level), and puts the volume back when the
// time box no longer lets it run (changed to a later or no time).
void followEndFade(WorkingState& state, const Platform& platform, std::uint32_t intoSecondMs = 0);

// The entry is paused: a running fade holds at the level it has reached.
void holdEndFade(WorkingState& state, const Platform& platform);

// The entry's fade ends as `when` says (its player ended, stopped or left playing); nothing
// happens when it was not fading.
void endEndFade(WorkingState& state, const Platform& platform, SoundRestore when);

} // namespace velquist
