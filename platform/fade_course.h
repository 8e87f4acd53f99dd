#pragma once

// One player's end fade as it runs, for the backends that carry it out: its level at each
// moment, on the fade's curve for the last timing the logic sent, joined smoothly to the
// level it had reached when that timing came. Times are milliseconds on any steady clock.

#include "platform/fade_level.h"
#include "platform/platform_types.h"

#include <algorithm>
#include <cstdint>

namespace velquist {

// The timing that both backends keep, in milliseconds.
namespace fade_timing {
// Twenty volume steps a second while a fade runs.
inline constexpr std::int64_t kStepMs = 50;
// After the ending's call: a player asked to stop has stopped by then, and is heard again;
// one asked to end that still sounds then has refused to, and is heard again.
inline constexpr std::int64_t kStoppedAfterMs = 400;
inline constexpr std::int64_t kClosedAfterMs = 2000;
} // namespace fade_timing

class FadeCourse {
public:
    // The fade now reads: silent `fade.endsInMs` after `nowMs`, falling over the last
    // `fade.lengthMs`. The first timing starts on the curve itself; a later one carries on
    // from the level reached at `nowMs` and joins its own curve within half a second (or by
    // silence, when sooner), so that a moved time neither jumps nor starts the fade again,
    // and a later time brings the volume back up to where its curve is.
    void follow(const SoundFade& fade, std::int64_t nowMs) {
        const double reached = following_ ? levelAt(nowMs) : 1.0;
        following_ = true;
        held_ = false;
        silenceAtMs_ = nowMs + fade.endsInMs;
        lengthMs_ = fade.lengthMs;
        offset_ = reached - curveAt(nowMs);
        joinFromMs_ = nowMs;
        joinMs_ = std::min<std::int64_t>(kJoinMs, fade.endsInMs);
    }

    // How loud the sound is at `nowMs`, on fadeLevel's scale: 1 before any timing and before
    // the fall, 0 at and after silence.
    double levelAt(std::int64_t nowMs) const {
        if (!following_) {
            return 1.0;
        }
        if (held_) {
            return heldLevel_;
        }
        if (nowMs >= silenceAtMs_) {
            return 0.0;
        }
        double level = curveAt(nowMs);
        const std::int64_t joined = std::max<std::int64_t>(nowMs - joinFromMs_, 0);
        if (joined < joinMs_) {
            level += offset_ * (1.0 - static_cast<double>(joined) / static_cast<double>(joinMs_));
        }
        return std::clamp(level, 0.0, 1.0);
    }

    // The entry is paused: the level stays at what it has reached at `nowMs` until the next
    // timing, which carries on from there.
    void hold(std::int64_t nowMs) {
        if (following_ && !held_) {
            heldLevel_ = levelAt(nowMs);
            held_ = true;
        }
    }
    bool held() const { return held_; }

    // Whether `nowMs` is at or after the silence of the last timing (never while held).
    bool silentAt(std::int64_t nowMs) const {
        return following_ && !held_ && nowMs >= silenceAtMs_;
    }

private:
    static constexpr std::int64_t kJoinMs = 500;

    double curveAt(std::int64_t nowMs) const { return fadeLevel(silenceAtMs_ - nowMs, lengthMs_); }

    bool following_ = false;
    std::int64_t silenceAtMs_ = 0;
    std::uint32_t lengthMs_ = 0;
    // The difference to the curve at joinFromMs_, shrinking evenly to none over joinMs_.
    double offset_ = 0.0;
    std::int64_t joinFromMs_ = 0;
    std::int64_t joinMs_ = 0;
    bool held_ = false;
    double heldLevel_ = 1.0;
};

} // namespace velquist
