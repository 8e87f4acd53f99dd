#pragma once

// One player's end fade as it runs: its level at each moment on the fade's curve, following
// each new timing the logic sends from the level already reached.

#include "platform/fade_level.h"
#include "platform/platform.h"

#include <cstdint>

namespace velquist::win32 {

class FadeCourse {
public:
    // A timing taken at `nowMs` (on any steady millisecond clock): silence `fade.endsInMs`
    // later, after a fall over `fade.lengthMs`. The first timing follows the curve itself;
    // a later one goes on from the level reached at `nowMs` and meets the new silence,
    // falling faster or slower as the new timing asks, so that a fade moved by the play
    // clock neither starts again nor jumps.
    void follow(const SoundFade& fade, std::int64_t nowMs) {
        from_ = following_ ? levelAt(nowMs) : 1.0;
        silenceAtMs_ = nowMs + fade.endsInMs;
        lengthMs_ = fade.lengthMs;
        curveAtAnchor_ = fadeLevel(fade.endsInMs, fade.lengthMs);
        following_ = true;
    }

    // The level at `nowMs` (1 before any timing). It never rises between two timings: the
    // curve is scaled so that it passes through the level reached when the timing came.
    double levelAt(std::int64_t nowMs) const {
        if (!following_) {
            return 1.0;
        }
        if (curveAtAnchor_ <= 0.0) {
            return 0.0;
        }
        return from_ * fadeLevel(silenceAtMs_ - nowMs, lengthMs_) / curveAtAnchor_;
    }

private:
    bool following_ = false;
    double from_ = 1.0;          // the level when the last timing came
    double curveAtAnchor_ = 1.0; // the curve's own level then
    std::int64_t silenceAtMs_ = 0;
    std::uint32_t lengthMs_ = 0;
};

} // namespace velquist::win32
