// The fader against stand-in audio sessions, since Wine lists none: the player's sessions (here
// this test's own process) fall smoothly to silence and are put back as each ending asks; a
// session opened late is faded too; a session of another process never is; a new session of
// a closed player's program gets the volume from before the fade; where the sessions cannot
// be listed nothing is touched.

#include "fader_test.h"

#include "check.h"
#include "wait_until.h"

#include "platform/fade_level.h"
#include "platform/win32/audio_session_fader.h"
#include "platform/win32/process_windows.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <audioclient.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using velquist::PlayerIdentity;
using velquist::SoundFade;
using velquist::SoundRestore;
using velquist::win32::AudioSession;
using velquist::win32::AudioSessionFader;
using velquist::win32::AudioSessionSource;

// A session's volume as the fader sets it, with every value it was given.
class StandInVolume final : public ISimpleAudioVolume {
public:
    explicit StandInVolume(float volume) : volume_(volume) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(ISimpleAudioVolume)) {
            *object = static_cast<ISimpleAudioVolume*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Owned by the test, which outlives every reference the fader takes.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE SetMasterVolume(float level, LPCGUID) override {
        std::lock_guard lock(mutex_);
        volume_ = level;
        history_.push_back(level);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMasterVolume(float* level) override {
        std::lock_guard lock(mutex_);
        *level = volume_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMute(BOOL, LPCGUID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMute(BOOL* muted) override {
        *muted = FALSE;
        return S_OK;
    }

    float volume() {
        std::lock_guard lock(mutex_);
        return volume_;
    }
    std::vector<float> history() {
        std::lock_guard lock(mutex_);
        return history_;
    }

private:
    std::mutex mutex_;
    float volume_;
    std::vector<float> history_;
};

// The sessions the fader's source lists, changed by the test as it goes.
struct Device {
    std::mutex mutex;
    std::vector<AudioSession> sessions;
    bool listable = true;
    int listings = 0;

    void add(const std::wstring& id, DWORD process, StandInVolume& volume) {
        std::lock_guard lock(mutex);
        AudioSession session;
        session.id = id;
        session.process = process;
        volume.AddRef();
        *session.volume.put() = &volume;
        sessions.push_back(std::move(session));
    }
};

class StandInSource final : public AudioSessionSource {
public:
    explicit StandInSource(std::shared_ptr<Device> device) : device_(std::move(device)) {}
    std::optional<std::vector<AudioSession>> list() override {
        std::lock_guard lock(device_->mutex);
        ++device_->listings;
        if (!device_->listable) {
            return std::nullopt;
        }
        return device_->sessions;
    }

private:
    std::shared_ptr<Device> device_;
};

AudioSessionFader::SessionSourceOpener openerOf(const std::shared_ptr<Device>& device) {
    return [device]() -> std::unique_ptr<AudioSessionSource> {
        return std::make_unique<StandInSource>(device);
    };
}

// This test's own process plays the player.
PlayerIdentity self() {
    return {GetCurrentProcessId(), velquist::win32::processCreationTime(GetCurrentProcess())};
}

// No process that this test started or is.
constexpr DWORD kOtherProcess = 0xFFFFFFF0;

bool about(float a, float b) {
    return std::fabs(a - b) < 1e-4F;
}

// Every value given went down or stayed, from below `from` to `to` at the end.
bool fellSmoothly(const std::vector<float>& history, float from, std::size_t steps) {
    std::size_t between = 0;
    float last = from;
    for (const float volume : history) {
        if (volume > last + 1e-6F) {
            return false;
        }
        between += volume > 0.0F && volume < from ? 1 : 0;
        last = volume;
    }
    return between >= steps;
}

void testFallsAndComesBackAtOnce() {
    check::setCase("fader: falls smoothly to silence, back at once");
    const auto device = std::make_shared<Device>();
    StandInVolume player(0.8F);
    StandInVolume other(0.6F);
    device->add(L"player", GetCurrentProcessId(), player);
    device->add(L"other", kOtherProcess, other);
    AudioSessionFader fader(openerOf(device));
    fader.fade(self(), GetCurrentProcess(), SoundFade{1000, 1000});
    CHECK(waitUntil([&] { return about(player.volume(), 0.0F); }, 5000));
    // Smoothly: several steps on the way down, and never up.
    CHECK(fellSmoothly(player.history(), 0.8F, 5));
    fader.restore(self(), SoundRestore::AtOnce);
    CHECK(waitUntil([&] { return about(player.volume(), 0.8F); }, 2000));
    CHECK(other.history().empty());
}

void testRetimedFadeFollowsTheNewTime() {
    check::setCase("fader: a fade moved later goes back up from where it was, then on down");
    const auto device = std::make_shared<Device>();
    StandInVolume player(1.0F);
    device->add(L"player", GetCurrentProcessId(), player);
    AudioSessionFader fader(openerOf(device));
    fader.fade(self(), GetCurrentProcess(), SoundFade{1000, 1000});
    CHECK(waitUntil([&] { return player.volume() < 0.5F; }, 5000));
    const float reached = player.volume();
    // Silence a second later than it was: no jump back to full volume, but a rise from where
    // it was towards the new time's curve, then the fall to silence.
    fader.fade(self(), GetCurrentProcess(), SoundFade{1000, 1500});
    const std::size_t retimed = player.history().size();
    CHECK(waitUntil([&] { return player.volume() > reached; }, 2000));
    CHECK(waitUntil([&] { return about(player.volume(), 0.0F); }, 5000));
    const std::vector<float> after = player.history();
    CHECK(retimed < after.size() && after[retimed] < reached + 0.2F);
    fader.restore(self(), SoundRestore::AtOnce);
    CHECK(waitUntil([&] { return about(player.volume(), 1.0F); }, 2000));
}

void testHeldFadeStaysThenGoesOn() {
    check::setCase("fader: a held fade stays at its level, and goes on from there");
    const auto device = std::make_shared<Device>();
    StandInVolume player(1.0F);
    device->add(L"player", GetCurrentProcessId(), player);
    AudioSessionFader fader(openerOf(device));
    fader.fade(self(), GetCurrentProcess(), SoundFade{1000, 1000});
    CHECK(waitUntil([&] { return player.volume() < 0.7F; }, 5000));
    fader.hold(self());
    // Past the time the fade would have reached silence: it holds where it was (the fader
    // takes the hold at its next step).
    Sleep(100);
    const float held = player.volume();
    Sleep(1200);
    CHECK(about(player.volume(), held));
    CHECK(held > 0.0F);
    // Resumed with a short rest of its time: on down from the held level, never back up to
    // the volume before the fade.
    const std::size_t resumed = player.history().size();
    fader.fade(self(), GetCurrentProcess(), SoundFade{1000, 200});
    CHECK(waitUntil([&] { return about(player.volume(), 0.0F); }, 5000));
    const std::vector<float> after = player.history();
    CHECK(fellSmoothly(
        std::vector<float>(after.begin() + static_cast<std::ptrdiff_t>(resumed), after.end()), held,
        2));
    fader.restore(self(), SoundRestore::AtOnce);
    CHECK(waitUntil([&] { return about(player.volume(), 1.0F); }, 2000));
}

void testLateSessionAndStop() {
    check::setCase("fader: a session opened late fades too; stopped, back a moment later");
    const auto device = std::make_shared<Device>();
    StandInVolume late(0.5F);
    AudioSessionFader fader(openerOf(device));
    fader.fade(self(), GetCurrentProcess(), SoundFade{2000, 1500});
    Sleep(300);
    device->add(L"late", GetCurrentProcessId(), late);
    CHECK(waitUntil([&] { return late.volume() < 0.5F; }, 3000));
    CHECK(waitUntil([&] { return about(late.volume(), 0.0F); }, 5000));
    fader.restore(self(), SoundRestore::AfterStop);
    CHECK(waitUntil([&] { return about(late.volume(), 0.5F); }, 3000));
    const std::vector<float> history = late.history();
    CHECK(!history.empty() && about(history.back(), 0.5F));
}

void testClosedPlayer() {
    check::setCase("fader: a closed player stays silent, its program's next session is heard");
    const auto device = std::make_shared<Device>();
    StandInVolume closing(0.7F);
    device->add(L"closing", GetCurrentProcessId(), closing);
    AudioSessionFader fader(openerOf(device));
    fader.fade(self(), GetCurrentProcess(), SoundFade{2000, 1500});
    CHECK(waitUntil([&] { return closing.volume() < 0.7F; }, 3000));
    fader.restore(self(), SoundRestore::AfterClose);
    CHECK(waitUntil([&] { return about(closing.volume(), 0.0F); }, 2000));
    // The program's next session, given the silence Windows remembered for it.
    StandInVolume next(0.0F);
    device->add(L"next", GetCurrentProcessId(), next);
    CHECK(waitUntil([&] { return about(next.volume(), 0.7F); }, 3000));
    // The closing session is heard again once the player had time to end (here it refused).
    CHECK(waitUntil([&] { return about(closing.volume(), 0.7F); }, 5000));
}

void testNothingWhereSessionsCannotBeListed() {
    check::setCase("fader: sessions that cannot be listed are left alone");
    const auto device = std::make_shared<Device>();
    StandInVolume player(0.8F);
    device->add(L"player", GetCurrentProcessId(), player);
    device->listable = false;
    {
        AudioSessionFader fader(openerOf(device));
        fader.fade(self(), GetCurrentProcess(), SoundFade{500, 500});
        CHECK(waitUntil(
            [&] {
                std::lock_guard lock(device->mutex);
                return device->listings > 0;
            },
            3000));
        Sleep(700);
        fader.fade(self(), GetCurrentProcess(), SoundFade{500, 0});
        fader.restore(self(), SoundRestore::AfterClose);
    }
    CHECK(player.history().empty());

    check::setCase("fader: no device");
    AudioSessionFader none([] { return std::unique_ptr<AudioSessionSource>(); });
    none.fade(self(), GetCurrentProcess(), SoundFade{500, 500});
    Sleep(700);
    none.restore(self(), SoundRestore::AtOnce);
}

void testProgramEndsWhileFading() {
    check::setCase("fader: the program's end puts the volume back");
    const auto device = std::make_shared<Device>();
    StandInVolume player(0.9F);
    device->add(L"player", GetCurrentProcessId(), player);
    {
        AudioSessionFader fader(openerOf(device));
        fader.fade(self(), GetCurrentProcess(), SoundFade{2000, 1500});
        CHECK(waitUntil([&] { return player.volume() < 0.9F; }, 3000));
    }
    CHECK(about(player.volume(), 0.9F));
}

} // namespace

void testAudioSessionFader() {
    testFallsAndComesBackAtOnce();
    testRetimedFadeFollowsTheNewTime();
    testHeldFadeStaysThenGoesOn();
    testLateSessionAndStop();
    testClosedPlayer();
    testNothingWhereSessionsCannotBeListed();
    testProgramEndsWhileFading();
}
