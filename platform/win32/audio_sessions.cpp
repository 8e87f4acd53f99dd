/*
 * Lists the default playback device's multimedia audio sessions through the Windows core audio
 * interfaces. openDefaultDeviceSessions reaches the device's session manager, stopping with null
 * at the first failed step, and hands it to a DeviceSessions. That object's list() asks for a
 * fresh enumerator on every call. Every interface is held in a ComRef, so each reference is
 * released as it goes out of scope.
 */
#include "platform/win32/audio_sessions.h"

// windows.h (through the header) first: the headers below build on its types.
#include <audiopolicy.h>
#include <mmdeviceapi.h>

#include <utility>

namespace velquist::win32 {
namespace {

class DeviceSessions final : public AudioSessionSource {
public:
    explicit DeviceSessions(ComRef<IAudioSessionManager2> manager) : manager_(std::move(manager)) {}

    std::optional<std::vector<AudioSession>> list() override {
        ComRef<IAudioSessionEnumerator> sessions;
        int count = 0;
        // A failure at either step gives nullopt rather than an empty vector, so a caller can tell
        // sessions that cannot be listed from no sessions at all.
        if (FAILED(manager_->GetSessionEnumerator(sessions.put())) ||
            FAILED(sessions->GetCount(&count))) {
            return std::nullopt;
        }
        std::vector<AudioSession> found;
        for (int i = 0; i < count; ++i) {
            ComRef<IAudioSessionControl> control;
            ComRef<IAudioSessionControl2> control2;
            // A session that cannot be opened, lacks IAudioSessionControl2 or is the system sounds
            // session is skipped on its own; the rest of the list is still built.
            if (FAILED(sessions->GetSession(i, control.put())) ||
                FAILED(
                    control->QueryInterface(__uuidof(IAudioSessionControl2), control2.putVoid())) ||
                control2->IsSystemSoundsSession() == S_OK) {
                continue;
            }
            AudioSession session;
            LPWSTR id = nullptr;
            // A session shared by several processes names no one process (a success code
            // other than S_OK): it is left alone.
            if (control2->GetProcessId(&session.process) != S_OK ||
                FAILED(control2->GetSessionInstanceIdentifier(&id)) || id == nullptr) {
                continue;
            }
            // COM allocates the identifier string; it is copied into the wstring first and only
            // then freed.
            session.id = id;
            CoTaskMemFree(id);
            // A session without a volume interface cannot be faded, so it is left out of the
            // result.
            if (SUCCEEDED(control->QueryInterface(__uuidof(ISimpleAudioVolume),
                                                  session.volume.putVoid()))) {
                found.push_back(std::move(session));
            }
        }
        return found;
    }

private:
    ComRef<IAudioSessionManager2> manager_;
};

} // namespace

std::unique_ptr<AudioSessionSource> openDefaultDeviceSessions() {
    ComRef<IMMDeviceEnumerator> devices;
    // CoCreateInstance fails when COM is not started on the calling thread, and null is then
    // returned.
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                __uuidof(IMMDeviceEnumerator), devices.putVoid()))) {
        return nullptr;
    }
    ComRef<IMMDevice> device;
    if (FAILED(devices->GetDefaultAudioEndpoint(eRender, eMultimedia, device.put()))) {
        return nullptr;
    }
    ComRef<IAudioSessionManager2> manager;
    if (FAILED(device->Activate(__uuidof(IAudioSessionManager2), CLSCTX_ALL, nullptr,
                                manager.putVoid()))) {
        return nullptr;
    }
    return std::make_unique<DeviceSessions>(std::move(manager));
}

} // namespace velquist::win32
