#pragma once

// The end fade on Linux: the player's playback streams on the sound server (PulseAudio, or
// PipeWire through its PulseAudio service) are turned down step by step on a thread of
// their own, and their volumes, and what the server remembers of them, put back afterwards.

#include "platform/platform_types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace velquist::linux_backend {

class PulseFader {
public:
    using Clock = std::chrono::steady_clock;
    // Told of each step of a fade, on the fader's thread: when it was due and when its
    // volumes had been sent. For measurements.
    using StepObserver = std::function<void(Clock::time_point due, Clock::time_point done)>;

    PulseFader();
    // Puts back the volumes of a fade still running, and ends the thread, each within a
    // bounded wait.
    ~PulseFader();
    PulseFader(const PulseFader&) = delete;
    PulseFader& operator=(const PulseFader&) = delete;

    // See PlayerSound::fade, hold and restore. Each returns at once: the work is handed to
    // the fader's thread, started with the first fade.
    void fade(const PlayerIdentity& launched, const SoundFade& fade);
    void hold(const PlayerIdentity& launched);
    void restore(const PlayerIdentity& launched, SoundRestore when);

    // Set before the first fade.
    void observeSteps(StepObserver observer);

    class Worker;

private:
    std::shared_ptr<Worker> worker_;
    std::thread thread_; // started with the first fade
};

} // namespace velquist::linux_backend
