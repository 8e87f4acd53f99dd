// The operating system's services on Linux: each call goes to the part that does that job.
// The calls that wait on players on the session bus go through the window's way to wait.
#include "platform/awaited_answer.h"
#include "platform/linux/entry_player.h"
#include "platform/linux/gio_launcher.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/process/process_termination.h"
#include "platform/linux/sound/pulse_fader.h"
#include "platform/linux/x11/x11_close_request.h"
#include "platform/linux/x11/x11_player_window.h"
#include "platform/linux/x11/x11_window_lookup.h"
#include "platform/system.h"

namespace velquist {
namespace {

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
    // The window to wait through; none (nullptr) when the window goes.
    void waitThrough(Waiting* waiting) { waiting_ = waiting; }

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
    PlayerPause pausePlayer(const PlayerIdentity& /*launched*/) override {
        return PlayerPause::None;
    }
    void resumePlayer(const PlayerIdentity& /*launched*/, PlayerPause /*how*/) override {}
    // The player is known by its number and start time alone: nothing is held for it.
    void releasePlayer(const PlayerIdentity& /*player*/) override {}

private:
    Waiting* waiting_ = nullptr;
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
    void hold(const PlayerIdentity& /*launched*/) override {}

private:
    linux_backend::PulseFader fader_;
};

class LinuxSystem final : public System {
public:
    Files& files() override { return files_; }
    Players& players() override { return players_; }
    PlayerSound& sound() override { return sound_; }
    // Only its way to wait is needed: launches on Linux have no owner window.
    void setWindowHost(WindowHost* host) override { players_.waitThrough(host); }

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
