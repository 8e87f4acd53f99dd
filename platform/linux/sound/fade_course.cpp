/*
 * Tracks one fade's level over time. anchor fixes the silence time and curve length, and records
 * how far the level already reached lies from the new curve. levelAt adds that gap back, shrinking
 * it linearly to zero over the join window, then clamps the result to 0..1.
 */
#include "platform/linux/sound/fade_course.h"

#include "platform/fade_level.h"

#include <algorithm>

namespace velquist::linux_backend {
namespace {

// How long a changed time takes to join its new curve.
constexpr double kJoinMs = 500.0;

double millisecondsBetween(FadeCourse::Clock::time_point from, FadeCourse::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

void FadeCourse::anchor(Clock::time_point now, std::uint32_t endsInMs, std::uint32_t lengthMs) {
    const double reached = anchored_ ? levelAt(now) : 1.0;
    anchored_ = true;
    silenceAt_ = now + std::chrono::milliseconds(endsInMs);
    lengthMs_ = lengthMs;
    // For example, if the level reached is 0.8 and the new curve gives 0.5 now, offset is 0.3. At
    // 250 ms into a 500 ms join, levelAt adds 0.15.
    offset_ = reached - curveAt(now);
    joinFrom_ = now;
    // Silence due in 200 ms gives a 200 ms join, so the join ends by silence.
    joinMs_ = std::min(kJoinMs, static_cast<double>(endsInMs));
}

double FadeCourse::curveAt(Clock::time_point at) const {
    const auto toSilence =
        std::chrono::duration_cast<std::chrono::milliseconds>(silenceAt_ - at).count();
    return fadeLevel(toSilence, lengthMs_);
}

double FadeCourse::levelAt(Clock::time_point at) const {
    if (!anchored_) {
        return 1.0;
    }
    if (at >= silenceAt_) {
        return 0.0;
    }
    double level = curveAt(at);
    const double joined = millisecondsBetween(joinFrom_, at);
    if (joinMs_ > 0.0 && joined < joinMs_) {
        level += offset_ * (1.0 - std::max(joined, 0.0) / joinMs_);
    }
    return std::clamp(level, 0.0, 1.0);
}

} // namespace velquist::linux_backend
