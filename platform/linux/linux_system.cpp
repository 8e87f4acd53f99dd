// The operating system's services on Linux: each call goes to the part that does that job.
// The calls that wait on players on the session bus go through the window's way to wait.
#include "platform/awaited_answer.h"
#include "platform/linux/entry_player.h"
#include "platform/linux/gio_launcher.h"
#include "platform/linux/pause_follower.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/process/process_suspension.h"
#include "platform/linux/process/process_termination.h"
#include "platform/linux/sound/pulse_fader.h"
#include "platform/linux/x11/x11_close_request.h"
#include "platform/linux/x11/x11_player_window.h"
#include "platform/linux/x11/x11_window_lookup.h"
#include "platform/system.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace velquist {
namespace {

// The window as the threads that follow players reach it: once it has gone, nothing is told.
class HostRelay {
public:
    void set(WindowHost* host) {
        const std::lock_guard lock(mutex_);
        host_ = host;
    }
    void playerPauseChanged(const PlayerIdentity& player, bool paused) {
        const std::lock_guard lock(mutex_);
        if (host_ != nullptr) {
            host_->playerPauseChanged(player, paused);
        }
    }

private:
    std::mutex mutex_;
    WindowHost* host_ = nullptr;
};

class LinuxFiles final : public Files {
public:
    std::string currentDirectory() override { return linux_backend::currentDirectory(); }
    bool setCurrentDirectory(const std::string& folder) override {
        return linux_backend::setCurrentDirectory(folder);
    }
    std::string programFolder() override { return linux_backend::programFolder(); }
    bool isOrdinaryFile(const std::string& path) override {
        return linux_backend::isOrdinaryFile(path);
    }
    FileContents readFile(const std::string& path) override {
        return linux_backend::readFile(path);
    }
    FileContents readFileStart(const std::string& path, std::size_t bytes) override {
        return linux_backend::readFileStart(path, bytes);
    }
    FolderFiles listFiles(const std::string& folder) override {
        return linux_backend::listFiles(folder);
    }
    PathStyle pathStyle() const override { return PathStyle::Posix; }
};

// The players, found through X11, the session bus and the process table. The calls to the
// bus wait through the window's way to wait.
class LinuxPlayers final : public Players {
public:
    // The window to wait through and to tell of the players' pauses; none (nullptr) when the
    // window goes.
    void setWindowHost(WindowHost* host) {
        waiting_ = host;
        host_->set(host);
    }

    // The players' control on the session bus, the processes' end requests and the wait for
    // a closing player are all there. Each capability is named, so that one added later is
    // answered here too.
    bool can(Capability capability) const override {
        switch (capability) {
        case Capability::QuitRequest:
        case Capability::StopRequest:
        case Capability::EndRequest:
        case Capability::ClosingAwait:
            return true;
        }
        return false;
    }

    LaunchResult openWithSpcPlayer(const std::string& path,
                                   const std::string& workingDirectory) override {
        return linux_backend::launchDefaultApplication(linux_backend::spcMimeType, path,
                                                       workingDirectory);
    }
    WindowId findWindow(const std::string& title, const PlayerIdentity& preferred) override {
        return linux_backend::findX11Window(title, preferred);
    }
    EntryPlayer findEntryPlayer(const PlayerIdentity& launched) override {
        return awaitAnswer(waiting_, EntryPlayer{},
                           [launched] { return linux_backend::findLinuxEntryPlayer(launched); });
    }
    WindowId findPlayerWindow(const PlayerIdentity& player) override {
        return linux_backend::findX11PlayerWindow(player);
    }
    bool postCloseRequest(WindowId window) override {
        return linux_backend::requestX11WindowClose(window);
    }
    void awaitClosingPlayer(const PlayerIdentity& launched) override {
        awaitAnswer(waiting_, false, [launched] {
            linux_backend::awaitLinuxPlayerClosing(launched);
            return true;
        });
    }
    bool askPlayerToQuit(const PlayerIdentity& player) override {
        return awaitAnswer(waiting_, false,
                           [player] { return linux_backend::askLinuxPlayerToQuit(player); });
    }
    bool askPlayerToStop(const PlayerIdentity& player) override {
        return awaitAnswer(waiting_, false,
                           [player] { return linux_backend::askLinuxPlayerToStop(player); });
    }
    bool terminatePlayer(const PlayerIdentity& player) override {
        return linux_backend::terminateProcessTree(player);
    }
    PlayerPause pausePlayer(const PlayerIdentity& launched) override {
        // The control is asked while the window waits; once it no longer waits, a request not
        // yet made is not made: a player paused unknown to the window would stay paused.
        const auto waiting = std::make_shared<std::atomic<bool>>(true);
        const linux_backend::ControlPause asked =
            awaitAnswer(waiting_, linux_backend::ControlPause{}, [launched, waiting] {
                return linux_backend::pauseLinuxPlayerByControl(
                    launched, [waiting] { return waiting->load(); });
            });
        waiting->store(false);
        if (asked.paused) {
            return PlayerPause::Control;
        }
        // Stopped here, on the window's thread, so that no process is ever held unknown.
        if (asked.player.startedByVelquist && held_.hold(launched, asked.player.process)) {
            return PlayerPause::Suspended;
        }
        return PlayerPause::None;
    }
    void resumePlayer(const PlayerIdentity& launched, PlayerPause how) override {
        // Whatever is held for the entry goes on, however the pause was made.
        held_.letGo(launched);
        if (how == PlayerPause::Control) {
            awaitAnswer(waiting_, false,
                        [launched] { return linux_backend::playLinuxPlayerAgain(launched); });
        }
    }
    void followPauses(const PlayerIdentity& launched) override { follower_.follow(launched); }
    // The player's pause is no longer followed, and nothing of it is held.
    void releasePlayer(const PlayerIdentity& player) override {
        follower_.release(player);
        held_.letGo(player);
    }

private:
    Waiting* waiting_ = nullptr;
    const std::shared_ptr<HostRelay> host_ = std::make_shared<HostRelay>();
    // Whatever is still held when the program ends is continued.
    linux_backend::HeldPlayers held_;
    linux_backend::PauseFollower follower_{
        [host = host_](const PlayerIdentity& player, bool paused) {
            host->playerPauseChanged(player, paused);
        }};
};

// The players' sound, faded through the sound server.
class LinuxSound final : public PlayerSound {
public:
    void fade(const PlayerIdentity& launched, const SoundFade& soundFade) override {
        fader_.fade(launched, soundFade);
    }
    void restore(const PlayerIdentity& launched, SoundRestore when) override {
        fader_.restore(launched, when);
    }
    void hold(const PlayerIdentity& launched) override { fader_.hold(launched); }

private:
    linux_backend::PulseFader fader_;
};

class LinuxSystem final : public System {
public:
    // The window is told nothing more while the system goes; what it holds is continued.
    ~LinuxSystem() override { players_.setWindowHost(nullptr); }

    Files& files() override { return files_; }
    Players& players() override { return players_; }
    PlayerSound& sound() override { return sound_; }
    // Launches on Linux have no owner window: the window is for waiting, and is told of the
    // players' pauses.
    void setWindowHost(WindowHost* host) override { players_.setWindowHost(host); }

private:
    LinuxFiles files_;
    LinuxPlayers players_;
    LinuxSound sound_;
};

} // namespace

std::unique_ptr<System> makeNativeSystem() {
    return std::make_unique<LinuxSystem>();
}

} // namespace velquist
