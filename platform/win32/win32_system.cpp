// The operating system's services on Windows: each call goes to the part that does that job.
//
// Every text crosses into Windows as UTF-16 through the W functions. The A functions would
// convert to the ANSI code page and then call those same W functions, so for every text
// that has an ANSI form the result is the same; for a name with a character outside the
// code page ("Ω.spc" on a Western system) the A functions would see "?" in its place and
// fail to find the file or the player's window, while the W functions get it right.

#include "platform/system.h"
#include "platform/win32/audio_session_fader.h"
#include "platform/win32/held_players.h"
#include "platform/win32/player_suspension.h"
#include "platform/win32/player_windows.h"
#include "platform/win32/shell_launch.h"
#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <string>

namespace velquist {
namespace {

// The players the shell starts, followed through the processes it hands back.
class Win32Players final : public Players {
public:
    explicit Win32Players(win32::HeldPlayers& held) : held_(held) {}

    // The window that owns the shell's windows when an entry's file is opened (none while
    // null): whatever the shell shows for a launch belongs to it.
    void launchOwnedBy(WindowHost* host) { host_ = host; }

    LaunchResult openWithSpcPlayer(const std::string& path,
                                   const std::string& workingDirectory) override {
        return win32::openWithSpcPlayer(path, workingDirectory, owner(), held_);
    }

    EntryPlayer findEntryPlayer(const PlayerIdentity& launched) override {
        // Only the process this program started and still holds is known here.
        if (held_.process(launched) == nullptr) {
            return {};
        }
        return {{launched.process, launched.startTime}, true};
    }

    WindowId findPlayerWindow(const PlayerIdentity& player) override {
        return win32::findHeldPlayerWindow(player, held_);
    }

    WindowId findWindow(const std::string& title, const PlayerIdentity& preferred) override {
        return win32::findTitledWindow(title, preferred, held_);
    }

    bool postCloseRequest(WindowId window) override { return win32::requestWindowClose(window); }

    // Windows players offer no common control to quit or stop them, and a process is only
    // ever asked to end through its windows. Each launch starts a process of its own, which a
    // closing player cannot take over, so none is waited for. Each capability is named, so
    // that one added later is answered here too.
    bool can(Capability capability) const override {
        switch (capability) {
        case Capability::QuitRequest:
        case Capability::StopRequest:
        case Capability::EndRequest:
        case Capability::ClosingAwait:
            return false;
        }
        return false;
    }

    // Never asked, as can() says: they do nothing.
    bool askPlayerToQuit(const PlayerIdentity& /*player*/) override { return false; }
    bool askPlayerToStop(const PlayerIdentity& /*player*/) override { return false; }
    bool terminatePlayer(const PlayerIdentity& /*player*/) override { return false; }
    void awaitClosingPlayer(const PlayerIdentity& /*launched*/) override {}

    // A player held by a pause is let go with it: nothing is ever left suspended.
    void releasePlayer(const PlayerIdentity& player) override {
        suspended_.release(player);
        held_.release(player);
    }

    // A player this program started (and still holds) is paused by suspending its threads.
    // Any other plays on while the count holds.
    PlayerPause pausePlayer(const PlayerIdentity& launched) override {
        return suspended_.pause(launched, held_);
    }

    void resumePlayer(const PlayerIdentity& launched, PlayerPause how) override {
        suspended_.resume(launched, how);
    }

private:
    // The program's window, for a launch's owner; a window that no longer exists is none.
    HWND owner() const {
        const HWND window = host_ != nullptr ? win32::toHandle(host_->nativeHandle()) : nullptr;
        return IsWindow(window) ? window : nullptr;
    }

    win32::HeldPlayers& held_;
    WindowHost* host_ = nullptr;
    // The paused players' suspended threads, resumed as each is let go (and when the system
    // goes, before the players' handles are closed).
    win32::SuspendedPlayers suspended_;
};

// The players' sound, faded through their audio sessions.
class Win32Sound final : public PlayerSound {
public:
    explicit Win32Sound(win32::HeldPlayers& held) : held_(held) {}

    // Only a process this program started and still holds is faded: a file handed to a player
    // that was already running (no process told) leaves no player to follow, as it does for
    // findEntryPlayer. The fader takes a handle of its own, since the entry's may be given
    // back while the volume is still being put back.
    void fade(const PlayerIdentity& launched, const SoundFade& soundFade) override {
        const HANDLE process = held_.process(launched);
        if (process != nullptr) {
            fader_.fade(launched, process, soundFade);
        }
    }

    void restore(const PlayerIdentity& launched, SoundRestore when) override {
        fader_.restore(launched, when);
    }
    void hold(const PlayerIdentity& launched) override { fader_.hold(launched); }

private:
    win32::HeldPlayers& held_;
    win32::AudioSessionFader fader_;
};

// The members go in the reverse of their order: the fades first (their volumes put back),
// then the players (every thread a pause still holds resumed), and only then the players'
// handles.
class Win32System final : public System {
public:
    Files& files() override { return files_; }
    Players& players() override { return players_; }
    PlayerSound& sound() override { return sound_; }
    // The window owns the launches; the services never wait on other programs.
    void setWindowHost(WindowHost* host) override { players_.launchOwnedBy(host); }

private:
    win32::HeldPlayers held_;
    win32::Win32FileSystem files_;
    Win32Players players_{held_};
    Win32Sound sound_{held_};
};

} // namespace

std::unique_ptr<System> makeNativeSystem() {
    return std::make_unique<Win32System>();
}

} // namespace velquist
