#include "platform/linux/sound/fade_worker.h"

#include "platform/linux/sound/player_streams.h"

#include <algorithm>

namespace velquist::linux_backend {

using Clock = PulseFader::Clock;

namespace {

// What the sound server's rounding may change in a volume.
constexpr std::int64_t kRounding = 64;

void onAnswer(pa_context*, int, void* pending) {
    --*static_cast<int*>(pending);
}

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
    std::erase_if(players_, [](const FadedPlayer& p) { return !p.fade.falling(); });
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
        if (!faded.fade.falling() || !streamOfPlayer(info.proplist, faded.player)) {
            continue;
        }
        FadedStream stream;
        stream.index = info.index;
        stream.original = info.volume;
        stream.channelMap = info.channel_map;
        stream.key = restoreKey(info.proplist);
        faded.streams.push_back(stream);
        if (canChangeVolumes()) {
            setVolume(faded, faded.streams.back(),
                      faded.fade.levelAt(millisecondsOf(Clock::now())));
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

// A fading stream's volume as the server tells it after a change: one that the fade did not
// set (nor the stream had before) was set by another, and is its volume before the fade from
// now on; the fade goes on from it.
void PulseFader::Worker::followVolume(FadedPlayer& faded, FadedStream& stream,
                                      const pa_cvolume& volume) {
    if (!faded.fade.falling() || same(volume, stream.original) ||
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
        setVolume(faded, stream, faded.fade.levelAt(millisecondsOf(Clock::now())));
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
        if (!faded.fade.falling() && changed != faded.changedKeys.end()) {
            remembered_.putBack(context_, {changed->second}, pending_);
        }
    }
}

} // namespace velquist::linux_backend
