#pragma once

// The end fade's thread (see pulse_fader.h): the calls it is handed, the players it fades and
// their streams on the sound server. fade_worker.cpp follows each fade and puts the volumes
// back; fade_streams.cpp holds the connection to the server and finds the player's streams.

#include "platform/linux/sound/pulse_fader.h"
#include "platform/linux/sound/remembered_volumes.h"
#include "platform/player_fade.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/subscribe.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velquist::linux_backend {

// A time of the fader's clock as the fade counts it (milliseconds), and back.
inline std::int64_t millisecondsOf(PulseFader::Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}
inline PulseFader::Clock::time_point timeOf(std::int64_t milliseconds) {
    return PulseFader::Clock::time_point(std::chrono::milliseconds(milliseconds));
}

// A call from the window's thread, with the time it was made.
struct FadeCommand {
    enum class Kind { Fade, Hold, Restore } kind = Kind::Fade;
    PlayerIdentity launched;
    SoundFade fade;
    SoundRestore when = SoundRestore::AtOnce;
    PulseFader::Clock::time_point at;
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

// One player's fade.
struct FadedPlayer {
    PlayerIdentity launched;
    PlayerIdentity player; // not known when none was found
    // Its phase and level; once over, what the server remembers follows once the volumes
    // are set, and then it is forgotten.
    PlayerFade fade;
    std::vector<FadedStream> streams;
    // The keys whose remembered volume the fade changed, with their streams' volumes before.
    std::map<std::string, VolumeBefore> changedKeys;
    // What the server remembers is put back once the volumes sent before are set (the
    // server remembers each volume as it is set).
    bool putBackDue = false;
    // And again a moment later, while the player stops or ends: PipeWire's session manager
    // remembers the fade's last volumes only a moment after they were set.
    std::optional<PulseFader::Clock::time_point> putBackAgainAt;
};

class PulseFader::Worker {
public:
    // The window's thread.
    void post(FadeCommand command) {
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

    void handle(const FadeCommand& command);
    void startFade(const FadeCommand& command);
    void holdFade(const FadeCommand& command);
    void endFade(const FadeCommand& command);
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
    std::deque<FadeCommand> commands_;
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

} // namespace velquist::linux_backend
