#pragma once

// The end fade on Windows: the volume of a player's audio sessions (the per-program volume
// of the default playback device) lowered step by step to silence, and put back afterwards.

#include "platform/platform_types.h"
#include "platform/win32/audio_sessions.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace velquist::win32 {

// Every call returns at once: the sessions are found and their volumes set on a thread of the
// fader's own, which runs only while a fade or its restoring has something to do. Where the
// sessions cannot be reached (no device, Windows cannot list them, none of the player's),
// nothing fades and nothing is reported.
class AudioSessionFader {
public:
    // Where the fader's thread finds the sessions, each time it starts.
    using SessionSourceOpener = std::function<std::unique_ptr<AudioSessionSource>()>;

    explicit AudioSessionFader(SessionSourceOpener open = openDefaultDeviceSessions);
    // Puts back every volume still lowered, waiting a moment at most for the thread to do so.
    ~AudioSessionFader();
    AudioSessionFader(const AudioSessionFader&) = delete;
    AudioSessionFader& operator=(const AudioSessionFader&) = delete;

    // Fades the sessions of `player`, whose process `process` is (the fader keeps a handle of
    // its own, so the number cannot pass to another process meanwhile), and of the processes
    // it started. A later call for the same player moves the fade to the new times.
    void fade(const PlayerIdentity& player, HANDLE process, const SoundFade& fade);

    // Holds the fade of `player` at the level it has reached (the entry is paused): the next
    // fade() carries on from there. Nothing when it is not fading.
    void hold(const PlayerIdentity& player);

    // Ends the fade of `player` as `when` says; nothing when it is not fading.
    void restore(const PlayerIdentity& player, SoundRestore when);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace velquist::win32
