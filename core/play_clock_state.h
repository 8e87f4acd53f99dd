#pragma once

#include "platform/platform_types.h"

#include <cstdint>
#include <variant>

namespace velquist {

// The play clock as one value: off, running, or held where it stood by a pause. Only the held
// clock knows how the entry's player was paused and how much of the current second had been
// counted, so a pause with the clock off cannot be written down. A transition that does not
// apply to the clock as it is (holding a clock that is off, releasing one that runs) leaves it
// as it was.
class PlayClockState {
public:
    // Running or held: an entry is playing.
    bool on() const { return !std::holds_alternative<Off>(phase_); }
    // On and counting.
    bool running() const { return std::holds_alternative<Running>(phase_); }
    // Held by a pause.
    bool paused() const { return std::holds_alternative<Held>(phase_); }

    // How the entry's player was paused: None unless held.
    PlayerPause heldPlayer() const {
        const Held* held = std::get_if<Held>(&phase_);
        return held != nullptr ? held->how : PlayerPause::None;
    }
    // How much of the current second had been counted when the clock was held: 0 unless held.
    std::uint32_t heldIntoSecondMs() const {
        const Held* held = std::get_if<Held>(&phase_);
        return held != nullptr ? held->intoSecondMs : 0;
    }

    // An entry starts: an off clock runs from here; one already on stays as it is.
    void start() {
        if (!on()) {
            phase_ = Running{};
        }
    }
    // The list stops: the clock is off, a hold with it.
    void stop() { phase_ = Off{}; }
    // A pause: a running clock holds `intoSecondMs` into its second, its player paused `how`.
    void hold(std::uint32_t intoSecondMs, PlayerPause how) {
        if (running()) {
            phase_ = Held{how, intoSecondMs};
        }
    }
    // How the held clock's player was paused, once that is known: the clock holds before its
    // player is asked to pause, so that nothing arriving meanwhile pauses it twice. Only a
    // held clock takes it.
    void setHeldPlayer(PlayerPause how) {
        if (Held* held = std::get_if<Held>(&phase_)) {
            held->how = how;
        }
    }
    // The pause ends: a held clock runs again.
    void release() {
        if (paused()) {
            phase_ = Running{};
        }
    }

    friend bool operator==(const PlayClockState&, const PlayClockState&) = default;

private:
    struct Off {
        friend bool operator==(const Off&, const Off&) = default;
    };
    struct Running {
        friend bool operator==(const Running&, const Running&) = default;
    };
    struct Held {
        PlayerPause how = PlayerPause::None;
        std::uint32_t intoSecondMs = 0;
        friend bool operator==(const Held&, const Held&) = default;
    };

    std::variant<Off, Running, Held> phase_;
};

} // namespace velquist
