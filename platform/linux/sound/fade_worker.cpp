#include "platform/linux/sound/fade_worker.h"

#include "platform/linux/sound/player_streams.h"
#include "platform/linux/sound/stream_volume.h"

#include <algorithm>

namespace velquist::linux_backend {

using namespace std::chrono_literals;
using Clock = PulseFader::Clock;

namespace {

constexpr auto kStep = std::chrono::milliseconds(fade_timing::kStepMs);
constexpr auto kPutBackAgain = 300ms;
// How long the server's answers are awaited before the connection ends regardless.
constexpr auto kAnswersAwaited = 2s;
// At exit: how long the volumes being put back may take.
constexpr auto kExitRestore = 300ms;
// A second of the fade's volumes is kept per stream, to tell them from another's.
constexpr std::size_t kVolumesKept = 20;

} // namespace

void PulseFader::Worker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (context_ == nullptr) {
            // Idle, or no server to reach: nothing wakes the thread but a call.
            wake_.wait(lock, [&] { return quit_ || !commands_.empty(); });
        }
        std::deque<FadeCommand> commands;
        commands.swap(commands_);
        const bool quitting = quit_;
        lock.unlock();

        for (const FadeCommand& command : commands) {
            handle(command);
        }
        if (quitting) {
            putBackAtExit();
            disconnect();
            break;
        }
        const bool needed = std::any_of(players_.begin(), players_.end(),
                                        [](const FadedPlayer& p) { return p.player.known(); });
        if (needed && context_ == nullptr && !commands.empty()) {
            connect();
        }
        if (context_ != nullptr) {
            iterate();
        }
        lock.lock();
    }
    lock.lock();
    finished_ = true;
    ended_.notify_all();
}

void PulseFader::Worker::handle(const FadeCommand& command) {
    switch (command.kind) {
    case FadeCommand::Kind::Fade:
        startFade(command);
        break;
    case FadeCommand::Kind::Hold:
        holdFade(command);
        break;
    case FadeCommand::Kind::Restore:
        endFade(command);
        break;
    }
}

FadedPlayer* PulseFader::Worker::find(const PlayerIdentity& launched) {
    const auto found = std::find_if(players_.begin(), players_.end(),
                                    [&](const FadedPlayer& p) { return p.launched == launched; });
    return found == players_.end() ? nullptr : &*found;
}

void PulseFader::Worker::startFade(const FadeCommand& command) {
    FadedPlayer* faded = find(command.launched);
    if (faded == nullptr) {
        players_.emplace_back();
        faded = &players_.back();
        faded->launched = command.launched;
    }
    if (!faded->player.known()) {
        faded->player = soundingPlayer(command.launched);
        if (faded->player.known() && ready_) {
            listStreams();
        }
    }
    faded->fade.follow(command.fade, millisecondsOf(command.at));
}

// The entry is paused: the volumes stay at the level reached when the call was made, until the
// next timing carries on from there.
void PulseFader::Worker::holdFade(const FadeCommand& command) {
    FadedPlayer* faded = find(command.launched);
    if (faded == nullptr) {
        return;
    }
    const std::int64_t at = millisecondsOf(command.at);
    faded->fade.hold(at);
    const double level = faded->fade.levelAt(at);
    for (FadedStream& stream : faded->streams) {
        setVolume(*faded, stream, level);
    }
}

void PulseFader::Worker::endFade(const FadeCommand& command) {
    FadedPlayer* faded = find(command.launched);
    if (faded == nullptr) {
        return;
    }
    const bool changed = std::any_of(faded->streams.begin(), faded->streams.end(),
                                     [](const FadedStream& s) { return s.applied != 1.0; });
    if (!canChangeVolumes() || (!changed && faded->changedKeys.empty())) {
        // Nothing was turned down: nothing to put back.
        players_.erase(players_.begin() + (faded - players_.data()));
        return;
    }
    faded->putBackDue = true;
    // Back at once, or silent while the player stops or ends.
    faded->fade.restore(command.when, millisecondsOf(command.at));
    const double level = faded->fade.levelAt(millisecondsOf(command.at));
    for (FadedStream& stream : faded->streams) {
        setVolume(*faded, stream, level);
    }
    putBackWhenSet();
}

void PulseFader::Worker::setVolume(FadedPlayer& faded, FadedStream& stream, double level) {
    // A stream at no volume has nothing to fade; PipeWire tells of a new stream so for a
    // moment, until its session manager sets the volume it remembers, which is then followed.
    if (level == stream.applied || context_ == nullptr ||
        pa_cvolume_max(&stream.original) == PA_VOLUME_MUTED) {
        return;
    }
    const pa_cvolume volume = level >= 1.0 ? stream.original : scaledVolume(stream.original, level);
    pa_operation* operation =
        pa_context_set_sink_input_volume(context_, stream.index, &volume, onVolumeSet, this);
    if (operation != nullptr) {
        ++pending_;
        ++setsInFlight_;
        pa_operation_unref(operation);
    }
    stream.applied = level;
    stream.sent.push_back(volume);
    if (stream.sent.size() > kVolumesKept) {
        stream.sent.pop_front();
    }
    if (level < 1.0 && !stream.key.empty() && faded.changedKeys.count(stream.key) == 0) {
        faded.changedKeys[stream.key] =
            VolumeBefore{stream.key, stream.original, stream.channelMap};
    }
}

void PulseFader::Worker::onVolumeSet(pa_context*, int, void* self) {
    auto& worker = *static_cast<Worker*>(self);
    --worker.pending_;
    --worker.setsInFlight_;
}

void PulseFader::Worker::putBackRemembered(const FadedPlayer& faded) {
    std::vector<VolumeBefore> keys;
    for (const auto& [key, before] : faded.changedKeys) {
        keys.push_back(before);
    }
    remembered_.putBack(context_, keys, pending_);
}

// Once every volume sent has been set (and so remembered by the server), what it remembered
// before is written back over it.
void PulseFader::Worker::putBackWhenSet() {
    if (setsInFlight_ > 0 || context_ == nullptr) {
        return;
    }
    for (FadedPlayer& faded : players_) {
        if (faded.putBackDue) {
            putBackRemembered(faded);
            faded.putBackDue = false;
            if (faded.fade.held()) {
                faded.putBackAgainAt = Clock::now() + kPutBackAgain;
            }
        }
    }
    std::erase_if(players_, [](const FadedPlayer& p) {
        return p.fade.phase() == PlayerFade::Phase::Over && !p.putBackDue;
    });
}

bool PulseFader::Worker::anyStepping() const {
    if (!canChangeVolumes()) {
        return false;
    }
    const Clock::time_point now = Clock::now();
    return std::any_of(players_.begin(), players_.end(), [&](const FadedPlayer& p) {
        if (!p.fade.falling() || !p.player.known()) {
            return false;
        }
        // Silent, or held, and every stream at that level: nothing left to do until the times
        // change.
        const std::int64_t nowMs = millisecondsOf(now);
        const double level = p.fade.levelAt(nowMs);
        return p.fade.movingAt(nowMs) ||
               std::any_of(p.streams.begin(), p.streams.end(),
                           [&](const FadedStream& s) { return s.applied != level; });
    });
}

void PulseFader::Worker::step(Clock::time_point now) {
    for (FadedPlayer& faded : players_) {
        if (!faded.fade.falling()) {
            continue;
        }
        const double level = faded.fade.levelAt(millisecondsOf(now));
        for (FadedStream& stream : faded.streams) {
            setVolume(faded, stream, level);
        }
    }
}

void PulseFader::Worker::finishDue(Clock::time_point now) {
    for (FadedPlayer& faded : players_) {
        if (!faded.fade.held()) {
            continue;
        }
        if (faded.putBackAgainAt && *faded.putBackAgainAt <= now) {
            putBackRemembered(faded);
            faded.putBackAgainAt.reset();
        }
        if (faded.fade.advance(millisecondsOf(now))) {
            // Heard again, and what the server remembers put back once more after that.
            for (FadedStream& stream : faded.streams) {
                setVolume(faded, stream, 1.0);
            }
            faded.streams.clear();
            faded.putBackDue = true;
            faded.putBackAgainAt.reset();
        }
    }
}

std::optional<Clock::time_point> PulseFader::Worker::nextDue() const {
    std::optional<Clock::time_point> due;
    const auto consider = [&](Clock::time_point at) {
        if (!due || at < *due) {
            due = at;
        }
    };
    if (nextStep_) {
        consider(*nextStep_);
    }
    for (const FadedPlayer& faded : players_) {
        if (const std::optional<std::int64_t> heardAgain = faded.fade.dueAtMs()) {
            consider(timeOf(*heardAgain));
            if (faded.putBackAgainAt) {
                consider(*faded.putBackAgainAt);
            }
        }
    }
    if (answersSince_) {
        consider(*answersSince_ + kAnswersAwaited);
    }
    return due;
}

void PulseFader::Worker::iterate() {
    const bool needed = std::any_of(players_.begin(), players_.end(),
                                    [](const FadedPlayer& p) { return p.player.known(); });
    if (!needed) {
        // Over: the last answers are awaited a moment, then the connection ends.
        if (pending_ == 0) {
            disconnect();
            return;
        }
        if (!answersSince_) {
            answersSince_ = Clock::now();
        } else if (Clock::now() >= *answersSince_ + kAnswersAwaited) {
            disconnect();
            return;
        }
    } else {
        answersSince_.reset();
    }

    if (anyStepping()) {
        if (!nextStep_) {
            nextStep_ = Clock::now();
        }
    } else {
        nextStep_.reset();
    }

    int timeout = -1;
    if (const std::optional<Clock::time_point> due = nextDue()) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::microseconds>(*due - Clock::now()).count();
        timeout = static_cast<int>(std::clamp<std::int64_t>(wait, 0, 60'000'000));
    }
    if (pa_mainloop_prepare(loop_, timeout) >= 0 && pa_mainloop_poll(loop_) >= 0) {
        pa_mainloop_dispatch(loop_);
    }
    if (lost_) {
        disconnect();
        return;
    }

    const Clock::time_point now = Clock::now();
    if (nextStep_ && *nextStep_ <= now && anyStepping()) {
        const Clock::time_point due = *nextStep_;
        step(now);
        if (observer) {
            observer(due, Clock::now());
        }
        // The steps keep to their grid: one missed is skipped, not made up.
        while (*nextStep_ <= now) {
            *nextStep_ += kStep;
        }
    }
    finishDue(now);
    putBackWhenSet();
}

void PulseFader::Worker::putBackAtExit() {
    if (context_ == nullptr || !canChangeVolumes()) {
        return;
    }
    for (FadedPlayer& faded : players_) {
        // Heard again, but for a player that is closing: it stays silent as it goes.
        if (faded.fade.end()) {
            for (FadedStream& stream : faded.streams) {
                setVolume(faded, stream, 1.0);
            }
        }
        faded.putBackDue = true;
    }
    const Clock::time_point deadline = Clock::now() + kExitRestore;
    putBackWhenSet();
    while (!lost_ && (pending_ > 0 || !players_.empty()) && Clock::now() < deadline) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (pa_mainloop_prepare(loop_, static_cast<int>(std::max<std::int64_t>(wait, 0))) < 0 ||
            pa_mainloop_poll(loop_) < 0) {
            break;
        }
        pa_mainloop_dispatch(loop_);
        putBackWhenSet();
    }
}

} // namespace velquist::linux_backend
