#pragma once

// The audio sessions of the default playback device: each program's sound as Windows mixes
// it, with the volume Windows applies to it (the one the volume mixer shows per program).

#include "platform/win32/com_ref.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <audioclient.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velquist::win32 {

struct AudioSession {
    std::wstring id; // the session's instance identifier, unique among the sessions
    DWORD process = 0;
    ComRef<ISimpleAudioVolume> volume;
};

// Where the sessions are listed from; used on the thread that opened it only.
class AudioSessionSource {
public:
    virtual ~AudioSessionSource() = default;
    // The sessions now, those of the system's own sounds left out; nothing when they cannot
    // be listed.
    virtual std::optional<std::vector<AudioSession>> list() = 0;
};

// The default playback device's sessions (for multimedia), reached on a thread where COM is
// started; nothing when there is no device or Windows offers no sessions. Its list is nothing
// where Windows cannot enumerate the sessions (Wine).
std::unique_ptr<AudioSessionSource> openDefaultDeviceSessions();

} // namespace velquist::win32
