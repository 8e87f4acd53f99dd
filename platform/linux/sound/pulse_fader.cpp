/*
 * Hands each fade, hold and restore call, stamped with the time it was made, to a Worker that runs
 * on a thread of its own. The first fade starts that thread, and a hold or restore made before it
 * is dropped. The fader and the thread share the Worker through a shared_ptr. The destructor asks
 * the thread to quit and waits a bounded time for it.
 */
#include "platform/linux/sound/pulse_fader.h"

#include "platform/linux/sound/fade_worker.h"

namespace velquist::linux_backend {

using namespace std::chrono_literals;

namespace {

// At exit: how long the thread is given to end.
constexpr auto kExitWait = 1s;

} // namespace

// The worker exists from the start, so observeSteps can set its observer before any thread runs.
PulseFader::PulseFader() : worker_(std::make_shared<Worker>()) {}

PulseFader::~PulseFader() {
    if (!thread_.joinable()) {
        return;
    }
    worker_->requestQuit();
    // The thread is joined only once run has reported its end within kExitWait.
    if (worker_->awaitEnd(kExitWait)) {
        thread_.join();
    } else {
        // Still waiting on another program: it ends with the process, holding its own share.
        thread_.detach();
    }
}

void PulseFader::fade(const PlayerIdentity& launched, const SoundFade& fade) {
    if (!thread_.joinable()) {
        // The lambda holds its own copy of the shared_ptr, so the worker outlives the fader if the
        // thread is detached.
        thread_ = std::thread([worker = worker_] { worker->run(); });
    }
    worker_->post(
        FadeCommand{FadeCommand::Kind::Fade, launched, fade, SoundRestore::AtOnce, Clock::now()});
}

void PulseFader::hold(const PlayerIdentity& launched) {
    // With no thread running, no fade was ever started, so there is nothing to hold.
    if (!thread_.joinable()) {
        return;
    }
    worker_->post(FadeCommand{FadeCommand::Kind::Hold, launched, SoundFade{}, SoundRestore::AtOnce,
                              Clock::now()});
}

void PulseFader::restore(const PlayerIdentity& launched, SoundRestore when) {
    if (!thread_.joinable()) {
        return;
    }
    worker_->post(
        FadeCommand{FadeCommand::Kind::Restore, launched, SoundFade{}, when, Clock::now()});
}

void PulseFader::observeSteps(StepObserver observer) {
    // The observer is assigned without the mutex. Before the first fade, no thread reads it yet.
    worker_->observer = std::move(observer);
}

} // namespace velquist::linux_backend
