#pragma once

// The audio sessions of the default playback device: each program's sound as Windows mixes
// it, with the volume Windows applies to it (the one the volume mixer shows per program).

#include "platform/win32/com_ref.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <audioclient.h>
#include <audiopolicy.h>

#include <optional>
#include <string>
#include <vector>

namespace velquist::win32 {

struct AudioSession {
    std::wstring id; // the session's instance identifier, unique among the sessions
    DWORD process = 0;
    ComRef<ISimpleAudioVolume> volume;
};

// Opened on a thread where COM is started, and used on that thread only.
class AudioSessions {
public:
    // Reaches the default playback device's session manager (for multimedia); false when
    // there is no device or Windows offers no sessions.
    bool open();
    // The sessions now, those of the system's own sounds left out; nothing when Windows cannot
    // list them (Wine has no session enumerator).
    std::optional<std::vector<AudioSession>> list() const;

private:
    ComRef<IAudioSessionManager2> manager_;
};

} // namespace velquist::win32
