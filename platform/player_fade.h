#pragma once

// One player's end fade as both backends carry it out: the phase it is in, the level its
// sound is to be at each moment, and when its volume goes back. It sets no volume and reads no
// clock: the backend passes the time (milliseconds on any steady clock), sets the volumes of
// the player's streams or sessions to the level it is told, and puts back what its sound
// server remembers at the turns it is told of.

#include "platform/fade_course.h"
#include "platform/platform_types.h"

#include <cstdint>
#include <optional>

namespace velquist {

class PlayerFade {
public:
    enum class Phase {
        // Following the fade's course towards silence (full volume until the fall begins).
        Falling,
        // Silent while the player, asked to stop at silence, stops; heard again after.
        Stopping,
        // Silent while the player, asked to end at silence, closes; heard again after, should it
        // refuse to end (and for what the server remembers, should it have ended).
        Closing,
        // Back at the volume from before the fade: nothing more to do but what the backend
        // keeps of its own (what the server remembers), and then it is forgotten.
        Over,
    };

    // The logic's timing for the fade, sent at `nowMs`: it follows the new times from the
    // level reached. A fade that was ending (or over) falls again from the volume before it.
    void follow(const SoundFade& fade, std::int64_t nowMs);

    // The entry is paused at `nowMs`: a falling sound stays at the level it has reached until
    // the next follow(), which carries on from there.
    void hold(std::int64_t nowMs);

    // The logic ends the fade at `nowMs`, as `when` says: over at once, or silent until the
    // player has had the time to stop or end. A later call replaces an earlier one.
    void restore(SoundRestore when, std::int64_t nowMs);

    // Moves to what `nowMs` brings: a stopping or closing player whose time has come is over.
    // True when it just turned so: its volumes go back now, and what the server remembers.
    bool advance(std::int64_t nowMs);

    // The program ends: the fade is over. True when the player's sound is heard again; one
    // closing stays silent as it goes.
    bool end();

    // The level (on fadeLevel's scale) the player's sound is to be at, at `nowMs`: the
    // course's while falling, none while it stops or closes, full once over.
    double levelAt(std::int64_t nowMs) const;

    Phase phase() const { return phase_; }
    bool falling() const { return phase_ == Phase::Falling; }
    // Silent while the player stops or closes.
    bool held() const { return phase_ == Phase::Stopping || phase_ == Phase::Closing; }

    // Whether the level may still change after `nowMs` without another call: falling, not
    // held, and not yet silent.
    bool movingAt(std::int64_t nowMs) const;

    // When advance next has something to do: the time a stopping or closing player is heard
    // again. Nothing otherwise.
    std::optional<std::int64_t> dueAtMs() const;

private:
    Phase phase_ = Phase::Falling;
    FadeCourse course_;
    std::int64_t heardAgainAtMs_ = 0; // while stopping or closing
};

} // namespace velquist
