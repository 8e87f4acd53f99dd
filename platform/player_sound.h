#pragma once

// The sound of the entry's player: faded out at the entry's end, and put back.

#include "platform/platform_types.h"

namespace velquist {

// The volume of the players the program starts, as the sound server plays them.
class PlayerSound {
public:
    virtual ~PlayerSound() = default;

    // Fades the sound of the player that `launched` started (its process and those it
    // started), or of the user's own player it handed the file to, as `soundFade` says. Called
    // again for the same player, the fade follows the new times from the volume it has
    // reached. Returns at once; where the sound cannot be reached (no sound server, no sound
    // of the player found, a refusal), nothing happens and nothing is reported.
    virtual void fade(const PlayerIdentity& launched, const SoundFade& soundFade) = 0;

    // Holds the fade of the player that `launched` started at the level it has reached (the
    // entry is paused); the next call to fade() goes on from there. Nothing happens when that
    // player is not fading. Returns at once.
    virtual void hold(const PlayerIdentity& launched) = 0;

    // Ends the fade of the player that `launched` started and puts back the volume it had
    // before, as `when` says, for its sound now and for what the sound server remembers of
    // it. Nothing happens when that player is not fading. Returns at once.
    virtual void restore(const PlayerIdentity& launched, SoundRestore when) = 0;
};

} // namespace velquist
