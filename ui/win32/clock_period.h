#pragma once

// The play clock's second as the window's timer runs it: when the second being counted began,
// how much of it a pause keeps, and the interval the timer is to be set to. Times are
// milliseconds on a steady clock; nothing here touches a timer.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace velquist::win32 {

class ClockPeriod {
public:
    explicit ClockPeriod(std::int64_t secondMs) : secondMs_(secondMs) {}

    // The clock is switched on at `nowMs`: a whole second from now. Forgets a hold.
    void switchOn(std::int64_t nowMs) {
        running_ = true;
        held_ = false;
        shortened_ = false;
        secondBeganMs_ = nowMs;
    }

    // The clock is switched off. Forgets a hold.
    void switchOff() {
        running_ = false;
        held_ = false;
        shortened_ = false;
    }

    // The timer fired at `nowMs`. False when the tick counts nothing: the clock is off or held
    // (a tick the timer had already queued). Otherwise the next second begins now, and
    // `wholeSecondAgain` tells that the timer ran the rest of a held second and is to be set
    // back to whole seconds.
    bool tick(std::int64_t nowMs, bool& wholeSecondAgain) {
        wholeSecondAgain = false;
        if (!running_ || held_) {
            return false;
        }
        secondBeganMs_ = nowMs;
        wholeSecondAgain = std::exchange(shortened_, false);
        return true;
    }

    // The running clock is held at `nowMs`: no tick counts until it is released. Returns the
    // milliseconds of the current second counted so far (0 to a second less one); 0 when the
    // clock is off. Holding it again keeps the first hold.
    std::uint32_t hold(std::int64_t nowMs) {
        if (!running_) {
            return 0;
        }
        if (!held_) {
            held_ = true;
            heldIntoSecondMs_ = std::clamp<std::int64_t>(nowMs - secondBeganMs_, 0, secondMs_ - 1);
        }
        return static_cast<std::uint32_t>(heldIntoSecondMs_);
    }

    // The held clock is released at `nowMs`. Returns the interval to the next tick, the rest
    // of the held second; nothing when the clock was not held (the timer stays as it is).
    std::optional<std::int64_t> release(std::int64_t nowMs) {
        if (!held_) {
            return std::nullopt;
        }
        held_ = false;
        shortened_ = true;
        secondBeganMs_ = nowMs - heldIntoSecondMs_;
        return secondMs_ - heldIntoSecondMs_;
    }

    bool running() const { return running_; }
    bool held() const { return held_; }

private:
    std::int64_t secondMs_;
    bool running_ = false;
    bool held_ = false;
    bool shortened_ = false; // the timer runs the rest of a second, not a whole one
    std::int64_t secondBeganMs_ = 0;
    std::int64_t heldIntoSecondMs_ = 0;
};

} // namespace velquist::win32
