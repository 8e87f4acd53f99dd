#include "platform/player_fade.h"

namespace velquist {

void PlayerFade::follow(const SoundFade& fade, std::int64_t nowMs) {
    if (phase_ != Phase::Falling) {
        // Fading again after the volume went back (or was about to): from the volume before
        // the fade, not from the silence it was held at.
        course_ = FadeCourse{};
        phase_ = Phase::Falling;
    }
    course_.follow(fade, nowMs);
}

void PlayerFade::hold(std::int64_t nowMs) {
    if (phase_ == Phase::Falling) {
        course_.hold(nowMs);
    }
}

void PlayerFade::restore(SoundRestore when, std::int64_t nowMs) {
    switch (when) {
    case SoundRestore::AtOnce:
        phase_ = Phase::Over;
        break;
    case SoundRestore::AfterStop:
        // Silent however far the fade had gone: a stop is not heard.
        phase_ = Phase::Stopping;
        heardAgainAtMs_ = nowMs + fade_timing::kStoppedAfterMs;
        break;
    case SoundRestore::AfterClose:
        phase_ = Phase::Closing;
        heardAgainAtMs_ = nowMs + fade_timing::kClosedAfterMs;
        break;
    }
}

bool PlayerFade::advance(std::int64_t nowMs) {
    if (!held() || nowMs < heardAgainAtMs_) {
        return false;
    }
    // Stopped by now, or still sounding when it should have ended: heard again.
    phase_ = Phase::Over;
    return true;
}

bool PlayerFade::end() {
    const bool heard = phase_ != Phase::Closing;
    phase_ = Phase::Over;
    return heard;
}

double PlayerFade::levelAt(std::int64_t nowMs) const {
    switch (phase_) {
    case Phase::Falling:
        return course_.levelAt(nowMs);
    case Phase::Stopping:
    case Phase::Closing:
        return 0.0;
    case Phase::Over:
        break;
    }
    return 1.0;
}

bool PlayerFade::movingAt(std::int64_t nowMs) const {
    return phase_ == Phase::Falling && !course_.held() && !course_.silentAt(nowMs);
}

std::optional<std::int64_t> PlayerFade::dueAtMs() const {
    if (!held()) {
        return std::nullopt;
    }
    return heardAgainAtMs_;
}

} // namespace velquist
