#pragma once

// The course of one player's end fade over time: the fade's curve on the times of the last
// call, joined smoothly to the level the fade had reached when those times changed.

#include <chrono>
#include <cstdint>

namespace velquist::linux_backend {

class FadeCourse {
public:
    using Clock = std::chrono::steady_clock;

    // The fade now reads: silent `endsInMs` after `now`, falling over the last `lengthMs`.
    // The first call starts at the curve itself; a later one carries on from the level reached
    // at `now` and joins the new curve within half a second (or by silence, when sooner), so
    // that a shifted time neither jumps nor starts the fade again.
    void anchor(Clock::time_point now, std::uint32_t endsInMs, std::uint32_t lengthMs);

    // How loud the sound is at `at`, on the loudness scale of fadeLevel: 1 before the fade,
    // 0 at and after silence.
    double levelAt(Clock::time_point at) const;

    // Whether `at` is at or after the silence of the last call's times.
    bool silentAt(Clock::time_point at) const { return anchored_ && at >= silenceAt_; }

private:
    double curveAt(Clock::time_point at) const;

    bool anchored_ = false;
    Clock::time_point silenceAt_{};
    std::uint32_t lengthMs_ = 0;
    // The difference to the curve at `joinFrom_`, shrinking evenly to none over `joinMs_`.
    double offset_ = 0.0;
    Clock::time_point joinFrom_{};
    double joinMs_ = 0.0;
};

} // namespace velquist::linux_backend
