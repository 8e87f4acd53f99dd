#include "platform/linux/sound/pulse_fader.h"

#include "platform/linux/sound/fade_course.h"
#include "platform/linux/sound/player_streams.h"
#include "platform/linux/sound/remembered_volumes.h"
#include "platform/linux/sound/stream_volume.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/subscribe.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velquist::linux_backend {

using namespace std::chrono_literals;
using Clock = PulseFader::Clock;

namespace {

// The fade's steps: 20 a second.
constexpr auto kStep = 50ms;
// A player asked to stop has stopped by then; one asked to end that still sounds refused.
constexpr auto kStoppedAfter = 400ms;
constexpr auto kClosedAfter = 2s;
constexpr auto kPutBackAgain = 300ms;
// How long the server's answers are awaited before the connection ends regardless.
constexpr auto kAnswersAwaited = 2s;
// At exit: how long the volumes being put back may take, and the thread's end.
constexpr auto kExitRestore = 300ms;
constexpr auto kExitWait = 1s;
// A second of the fade's volumes is kept per stream, to tell them from another's; and what the
// sound server's rounding may change in a volume.
constexpr std::size_t kVolumesKept = 20;
constexpr std::int64_t kRounding = 64;

struct Command {
    enum class Kind { Fade, Restore } kind = Kind::Fade;
    PlayerIdentity launched;
    SoundFade fade;
    SoundRestore when = SoundRestore::AtOnce;
    Clock::time_point at;
};

// A stream of the player, with the volume it had before the fade.
struct FadedStream {
    std::uint32_t index = 0;
    pa_cvolume original{};
    pa_channel_map channelMap{};
    std::string key;      // what the server remembers it by; empty for nothing
    double applied = 1.0; // the share of `original` it was last set to
    // The volumes it was last set to, the latest last: the server may tell of an earlier one
    // after a later was sent (PipeWire's applies them a moment later).
    std::deque<pa_cvolume> sent;
};

// Fading: following its course. PuttingBack: the player plays on, its volumes are back and
// what the server remembers follows once they are set. Stopping, Closing: silent until the
// player has stopped, or has had the time to end.
enum class Phase { Fading, PuttingBack, Stopping, Closing };

// One player's fade.
struct FadedPlayer {
    PlayerIdentity launched;
    PlayerIdentity player; // not known when none was found
    FadeCourse course;
    Phase phase = Phase::Fading;
    Clock::time_point restoreAt{};
    std::vector<FadedStream> streams;
    // The keys whose remembered volume the fade changed, with their streams' volumes before.
    std::map<std::string, VolumeBefore> changedKeys;
    // What the server remembers is put back once the volumes sent before are set (the
    // server remembers each volume as it is set).
    bool putBackDue = false;
    // And again a moment later, while the player stops or ends: PipeWire's session manager
    // remembers the fade's last volumes only a moment after they were set.
    std::optional<Clock::time_point> putBackAgainAt;
};

void onAnswer(pa_context*, int, void* pending) {
    --*static_cast<int*>(pending);
}

} // namespace

class PulseFader::Worker {
public:
    // The window's thread.
    void post(Command command) {
        const std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
        wakeLocked();
    }
    void requestQuit() {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        wakeLocked();
    }
    bool awaitEnd(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, limit, [&] { return finished_; });
    }
    StepObserver observer;

    // The fader's thread.
    void run();

private:
    void wakeLocked() {
        wake_.notify_all();
        if (loop_ != nullptr) {
            pa_mainloop_wakeup(loop_);
        }
    }

    void handle(const Command& command);
    void startFade(const Command& command);
    void endFade(const Command& command);
    FadedPlayer* find(const PlayerIdentity& launched);

    bool canChangeVolumes() const { return ready_ && remembered_.ready(); }
    void setVolume(FadedPlayer& faded, FadedStream& stream, double level);
    static void onVolumeSet(pa_context*, int, void* self);
    void putBackWhenSet();
    void listStreams();
    void putBackRemembered(const FadedPlayer& faded);
    void step(Clock::time_point now);
    void finishDue(Clock::time_point now);
    std::optional<Clock::time_point> nextDue() const;
    bool anyStepping() const;

    void connect();
    void disconnect();
    void iterate();
    void putBackAtExit();

    static void onState(pa_context* context, void* self);
    static void onEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index,
                        void* self);
    static void onStreamInfo(pa_context*, const pa_sink_input_info* info, int eol, void* self);
    void onReady();
    void adoptStream(const pa_sink_input_info& info);
    void dropStream(std::uint32_t index);
    FadedStream* findStream(std::uint32_t index);
    void followVolume(FadedPlayer& faded, FadedStream& stream, const pa_cvolume& volume);

    // Shared with the window's thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    std::deque<Command> commands_;
    pa_mainloop* loop_ = nullptr; // set and cleared by the fader's thread, under the mutex
    bool quit_ = false;
    bool finished_ = false;

    // The fader's thread alone.
    pa_context* context_ = nullptr;
    bool ready_ = false;
    bool lost_ = false;
    int pending_ = 0;      // requests to the server still unanswered
    int setsInFlight_ = 0; // of them, volumes being set
    std::optional<Clock::time_point> answersSince_;
    RememberedVolumes remembered_;
    std::vector<FadedPlayer> players_;
    std::optional<Clock::time_point> nextStep_;
};

void PulseFader::Worker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (context_ == nullptr) {
            // Idle, or no server to reach: nothing wakes the thread but a call.
            wake_.wait(lock, [&] { return quit_ || !commands_.empty(); });
        }
        std::deque<Command> commands;
        commands.swap(commands_);
        const bool quitting = quit_;
        lock.unlock();

        for (const Command& command : commands) {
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

void PulseFader::Worker::handle(const Command& command) {
    if (command.kind == Command::Kind::Fade) {
        startFade(command);
    } else {
        endFade(command);
    }
}

FadedPlayer* PulseFader::Worker::find(const PlayerIdentity& launched) {
    const auto found = std::find_if(players_.begin(), players_.end(),
                                    [&](const FadedPlayer& p) { return p.launched == launched; });
    return found == players_.end() ? nullptr : &*found;
}

void PulseFader::Worker::startFade(const Command& command) {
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
    faded->phase = Phase::Fading;
    faded->course.anchor(command.at, command.fade.endsInMs, command.fade.lengthMs);
}

void PulseFader::Worker::endFade(const Command& command) {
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
    switch (command.when) {
    case SoundRestore::AtOnce:
        for (FadedStream& stream : faded->streams) {
            setVolume(*faded, stream, 1.0);
        }
        faded->phase = Phase::PuttingBack;
        break;
    case SoundRestore::AfterStop:
    case SoundRestore::AfterClose:
        for (FadedStream& stream : faded->streams) {
            setVolume(*faded, stream, 0.0);
        }
        faded->phase = command.when == SoundRestore::AfterStop ? Phase::Stopping : Phase::Closing;
        faded->restoreAt =
            Clock::now() + (command.when == SoundRestore::AfterStop ? kStoppedAfter : kClosedAfter);
        break;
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
            if (faded.phase == Phase::Stopping || faded.phase == Phase::Closing) {
                faded.putBackAgainAt = Clock::now() + kPutBackAgain;
            }
        }
    }
    std::erase_if(players_, [](const FadedPlayer& p) {
        return p.phase == Phase::PuttingBack && !p.putBackDue;
    });
}

bool PulseFader::Worker::anyStepping() const {
    if (!canChangeVolumes()) {
        return false;
    }
    const Clock::time_point now = Clock::now();
    return std::any_of(players_.begin(), players_.end(), [&](const FadedPlayer& p) {
        if (p.phase != Phase::Fading || !p.player.known()) {
            return false;
        }
        // Silent and every stream at silence: nothing left to do until the times change.
        return !p.course.silentAt(now) ||
               std::any_of(p.streams.begin(), p.streams.end(),
                           [](const FadedStream& s) { return s.applied != 0.0; });
    });
}

void PulseFader::Worker::step(Clock::time_point now) {
    for (FadedPlayer& faded : players_) {
        if (faded.phase != Phase::Fading) {
            continue;
        }
        const double level = faded.course.levelAt(now);
        for (FadedStream& stream : faded.streams) {
            setVolume(faded, stream, level);
        }
    }
}

void PulseFader::Worker::finishDue(Clock::time_point now) {
    for (FadedPlayer& faded : players_) {
        if (faded.phase != Phase::Stopping && faded.phase != Phase::Closing) {
            continue;
        }
        if (faded.putBackAgainAt && *faded.putBackAgainAt <= now && setsInFlight_ == 0) {
            putBackRemembered(faded);
            faded.putBackAgainAt.reset();
        }
        if (faded.restoreAt <= now) {
            // Stopped, or still sounding when it should have ended: heard again, and what the
            // server remembers put back once more after that.
            for (FadedStream& stream : faded.streams) {
                setVolume(faded, stream, 1.0);
            }
            faded.streams.clear();
            faded.putBackDue = true;
            faded.putBackAgainAt.reset();
            faded.phase = Phase::PuttingBack;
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
        if (faded.phase == Phase::Stopping || faded.phase == Phase::Closing) {
            consider(faded.restoreAt);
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
        if (faded.phase != Phase::Closing) {
            for (FadedStream& stream : faded.streams) {
                setVolume(faded, stream, 1.0);
            }
        }
        faded.putBackDue = true;
        faded.phase = Phase::PuttingBack;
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

void PulseFader::Worker::connect() {
    {
        const std::lock_guard lock(mutex_);
        loop_ = pa_mainloop_new();
    }
    if (loop_ == nullptr) {
        return;
    }
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "Velquist");
    if (context_ == nullptr) {
        disconnect();
        return;
    }
    pa_context_set_state_callback(context_, &Worker::onState, this);
    // Never starts a sound server: with none running there is simply no fade.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
    }
}

void PulseFader::Worker::disconnect() {
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    ready_ = false;
    lost_ = false;
    pending_ = 0;
    setsInFlight_ = 0;
    answersSince_.reset();
    nextStep_.reset();
    remembered_.clear();
    // The streams are found again on the next connection; a fade that was being put back
    // cannot be any more.
    for (FadedPlayer& faded : players_) {
        faded.streams.clear();
        faded.changedKeys.clear();
        faded.putBackDue = false;
    }
    std::erase_if(players_, [](const FadedPlayer& p) { return p.phase != Phase::Fading; });
    const std::lock_guard lock(mutex_);
    if (loop_ != nullptr) {
        pa_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

void PulseFader::Worker::onState(pa_context* context, void* self) {
    auto& worker = *static_cast<Worker*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        worker.onReady();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Ended after the loop has dispatched: the context is not freed inside its callback.
        worker.lost_ = true;
        break;
    default:
        break;
    }
}

void PulseFader::Worker::onReady() {
    ready_ = true;
    pa_context_set_subscribe_callback(context_, &Worker::onEvent, this);
    pa_operation* operation =
        pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK_INPUT, onAnswer, &pending_);
    if (operation != nullptr) {
        ++pending_;
        pa_operation_unref(operation);
    }
    remembered_.read(context_, pending_);
    listStreams();
}

void PulseFader::Worker::listStreams() {
    pa_operation* operation =
        pa_context_get_sink_input_info_list(context_, &Worker::onStreamInfo, this);
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

void PulseFader::Worker::onEvent(pa_context* context, pa_subscription_event_type_t type,
                                 std::uint32_t index, void* self) {
    auto& worker = *static_cast<Worker*>(self);
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT) {
        return;
    }
    switch (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) {
    case PA_SUBSCRIPTION_EVENT_NEW: {
        // A player may open its stream late, or open another.
        pa_operation* operation =
            pa_context_get_sink_input_info(context, index, &Worker::onStreamInfo, self);
        if (operation != nullptr) {
            pa_operation_unref(operation);
        }
        break;
    }
    case PA_SUBSCRIPTION_EVENT_CHANGE:
        // Its volume may have been set by another: the session manager putting back the
        // volume it remembers for a stream just opened (PipeWire does so a moment after the
        // stream appears), or the user.
        if (worker.findStream(index) != nullptr) {
            pa_operation* operation =
                pa_context_get_sink_input_info(context, index, &Worker::onStreamInfo, self);
            if (operation != nullptr) {
                pa_operation_unref(operation);
            }
        }
        break;
    case PA_SUBSCRIPTION_EVENT_REMOVE:
        worker.dropStream(index);
        break;
    default:
        break;
    }
}

void PulseFader::Worker::onStreamInfo(pa_context*, const pa_sink_input_info* info, int eol,
                                      void* self) {
    if (eol == 0 && info != nullptr) {
        static_cast<Worker*>(self)->adoptStream(*info);
    }
}

void PulseFader::Worker::adoptStream(const pa_sink_input_info& info) {
    if (info.has_volume == 0 || info.volume_writable == 0) {
        return;
    }
    for (FadedPlayer& faded : players_) {
        for (FadedStream& stream : faded.streams) {
            if (stream.index == info.index) {
                followVolume(faded, stream, info.volume);
                return;
            }
        }
    }
    for (FadedPlayer& faded : players_) {
        if (faded.phase != Phase::Fading || !streamOfPlayer(info.proplist, faded.player)) {
            continue;
        }
        FadedStream stream;
        stream.index = info.index;
        stream.original = info.volume;
        stream.channelMap = info.channel_map;
        stream.key = restoreKey(info.proplist);
        faded.streams.push_back(stream);
        if (canChangeVolumes()) {
            setVolume(faded, faded.streams.back(), faded.course.levelAt(Clock::now()));
        }
        return;
    }
}

FadedStream* PulseFader::Worker::findStream(std::uint32_t index) {
    for (FadedPlayer& faded : players_) {
        for (FadedStream& stream : faded.streams) {
            if (stream.index == index) {
                return &stream;
            }
        }
    }
    return nullptr;
}

namespace {

// Whether two volumes are the same but for the sound server's rounding (PipeWire keeps its
// volumes as floating-point numbers).
bool same(const pa_cvolume& a, const pa_cvolume& b) {
    if (a.channels != b.channels) {
        return false;
    }
    for (unsigned channel = 0; channel < a.channels && channel < PA_CHANNELS_MAX; ++channel) {
        const std::int64_t gap = std::int64_t{a.values[channel]} - std::int64_t{b.values[channel]};
        if (gap > kRounding || gap < -kRounding) {
            return false;
        }
    }
    return true;
}

} // namespace

// A fading stream's volume as the server tells it after a change: one that the fade did not
// set (nor the stream had before) was set by another, and is its volume before the fade from
// now on; the fade goes on from it.
void PulseFader::Worker::followVolume(FadedPlayer& faded, FadedStream& stream,
                                      const pa_cvolume& volume) {
    if (faded.phase != Phase::Fading || same(volume, stream.original) ||
        std::any_of(stream.sent.begin(), stream.sent.end(),
                    [&](const pa_cvolume& sent) { return same(volume, sent); })) {
        return;
    }
    stream.original = volume;
    stream.applied = 1.0;
    const auto changed = faded.changedKeys.find(stream.key);
    if (changed != faded.changedKeys.end()) {
        changed->second.volume = volume;
    }
    if (canChangeVolumes()) {
        setVolume(faded, stream, faded.course.levelAt(Clock::now()));
    }
}

void PulseFader::Worker::dropStream(std::uint32_t index) {
    for (FadedPlayer& faded : players_) {
        const auto gone = std::find_if(faded.streams.begin(), faded.streams.end(),
                                       [&](const FadedStream& s) { return s.index == index; });
        if (gone == faded.streams.end()) {
            continue;
        }
        const std::string key = gone->key;
        faded.streams.erase(gone);
        // A closing stream may have had its silence remembered as it went: the volume from
        // before is written back once more.
        const auto changed = faded.changedKeys.find(key);
        if (faded.phase != Phase::Fading && changed != faded.changedKeys.end()) {
            remembered_.putBack(context_, {changed->second}, pending_);
        }
    }
}

PulseFader::PulseFader() : worker_(std::make_shared<Worker>()) {}

PulseFader::~PulseFader() {
    if (!thread_.joinable()) {
        return;
    }
    worker_->requestQuit();
    if (worker_->awaitEnd(kExitWait)) {
        thread_.join();
    } else {
        // Still waiting on another program: it ends with the process, holding its own share.
        thread_.detach();
    }
}

void PulseFader::fade(const PlayerIdentity& launched, const SoundFade& fade) {
    if (!thread_.joinable()) {
        thread_ = std::thread([worker = worker_] { worker->run(); });
    }
    worker_->post(Command{Command::Kind::Fade, launched, fade, SoundRestore::AtOnce, Clock::now()});
}

void PulseFader::restore(const PlayerIdentity& launched, SoundRestore when) {
    if (!thread_.joinable()) {
        return;
    }
    worker_->post(Command{Command::Kind::Restore, launched, SoundFade{}, when, Clock::now()});
}

void PulseFader::observeSteps(StepObserver observer) {
    worker_->observer = std::move(observer);
}

} // namespace velquist::linux_backend
