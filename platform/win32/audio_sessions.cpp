#include "platform/win32/audio_sessions.h"

// windows.h (through the header) first: the header below builds on its types.
#include <mmdeviceapi.h>

namespace velquist::win32 {

bool AudioSessions::open() {
    ComRef<IMMDeviceEnumerator> devices;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                __uuidof(IMMDeviceEnumerator), devices.putVoid()))) {
        return false;
    }
    ComRef<IMMDevice> device;
    if (FAILED(devices->GetDefaultAudioEndpoint(eRender, eMultimedia, device.put()))) {
        return false;
    }
    return SUCCEEDED(
        device->Activate(__uuidof(IAudioSessionManager2), CLSCTX_ALL, nullptr, manager_.putVoid()));
}

std::optional<std::vector<AudioSession>> AudioSessions::list() const {
    if (!manager_) {
        return std::nullopt;
    }
    ComRef<IAudioSessionEnumerator> sessions;
    int count = 0;
    if (FAILED(manager_->GetSessionEnumerator(sessions.put())) ||
        FAILED(sessions->GetCount(&count))) {
        return std::nullopt;
    }
    std::vector<AudioSession> found;
    for (int i = 0; i < count; ++i) {
        ComRef<IAudioSessionControl> control;
        ComRef<IAudioSessionControl2> control2;
        if (FAILED(sessions->GetSession(i, control.put())) ||
            FAILED(control->QueryInterface(__uuidof(IAudioSessionControl2), control2.putVoid())) ||
            control2->IsSystemSoundsSession() == S_OK) {
            continue;
        }
        AudioSession session;
        LPWSTR id = nullptr;
        // A session shared by several processes reports an error here, with no one process
        // to give it to: it is left alone.
        if (control2->GetProcessId(&session.process) != S_OK ||
            FAILED(control2->GetSessionInstanceIdentifier(&id)) || id == nullptr) {
            continue;
        }
        session.id = id;
        CoTaskMemFree(id);
        if (SUCCEEDED(
                control->QueryInterface(__uuidof(ISimpleAudioVolume), session.volume.putVoid()))) {
            found.push_back(std::move(session));
        }
    }
    return found;
}

} // namespace velquist::win32
