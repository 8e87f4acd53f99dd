// An entry's ending with programs on the session bus that never answer: how long the window
// stops answering, and how late the next entry starts.
//
//   ending_bench
//
// The bench starts a session bus of its own and, for 0, 5 and 20 hung programs, plays a list
// of three one-second entries through the real window. Each hung program owns a media player
// control name (org.mpris.MediaPlayer2.*) and is then stopped (SIGSTOP), so that every call
// to it waits in vain. The entry's player is "found" by its window's title and asked to
// close, so every ending waits for it to be gone through the bus's media player controls:
// the real Linux survey of the players. The launches themselves are not made.
//
// Figures: the longest time the window's thread did not run its events (a 10 ms timer's
// largest gap, less its period), and, for each ending, the time from the entry's time to
// the next entry's start.

// GIO first: Qt's "signals" keyword would clash with its headers.
#include <gio/gio.h>

#include "platform/platform.h"
#include "tests/platform/private_bus.h"
#include "ui/qt/main_window.h"

#include <QApplication>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace velquist;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kEntries = 3;
pid_t busProcess = 0; // the bench's own session bus
constexpr int kProbeMilliseconds = 10;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The hung program: owns `name` on the bus, then stops itself.
int hungPeer(const char* name) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        return 1;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply == nullptr) {
        return 1;
    }
    g_variant_unref(reply);
    raise(SIGSTOP);
    return 0;
}

void endPeers(const std::vector<pid_t>& peers) {
    for (const pid_t peer : peers) {
        kill(peer, SIGKILL);
        waitpid(peer, nullptr, 0);
    }
}

// Starts `count` hung programs, each stopped once it owns its name.
std::vector<pid_t> startHungPeers(const char* self, int count) {
    std::vector<pid_t> peers;
    for (int i = 0; i < count; ++i) {
        const std::string name = "org.mpris.MediaPlayer2.hung" + std::to_string(i);
        const pid_t child = fork();
        if (child == 0) {
            execl("/proc/self/exe", self, "--hung-peer", name.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
            std::fprintf(stderr, "a hung program could not be started\n");
            endPeers(peers);
            velquist::test::endPrivateSessionBus(busProcess);
            std::exit(1);
        }
        peers.push_back(child);
    }
    return peers;
}

// The players as the bench needs them: the bus's players are the real ones; the launch is
// only noted, and the player's window is always found and closes at once.
class BenchPlayers final : public Players {
public:
    explicit BenchPlayers(Players& native) : native_(native) {}
    std::vector<Clock::time_point> starts;

    LaunchResult openWithSpcPlayer(const std::string& path, const std::string&) override {
        starts.push_back(Clock::now());
        LaunchResult result;
        result.started = true;
        result.player.file = path;
        return result;
    }
    bool can(Capability capability) const override { return native_.can(capability); }
    WindowId findWindow(const std::string&, const PlayerIdentity&) override { return 1; }
    EntryPlayer findEntryPlayer(const PlayerIdentity& launched) override {
        return native_.findEntryPlayer(launched);
    }
    WindowId findPlayerWindow(const PlayerIdentity&) override { return 0; }
    bool postCloseRequest(WindowId) override { return true; }
    void awaitClosingPlayer(const PlayerIdentity& launched) override {
        native_.awaitClosingPlayer(launched);
    }
    bool askPlayerToQuit(const PlayerIdentity& player) override {
        return native_.askPlayerToQuit(player);
    }
    bool askPlayerToStop(const PlayerIdentity& player) override {
        return native_.askPlayerToStop(player);
    }
    bool terminatePlayer(const PlayerIdentity&) override { return false; }
    void releasePlayer(const PlayerIdentity&) override {}
    PlayerPause pausePlayer(const PlayerIdentity&) override { return PlayerPause::None; }
    void resumePlayer(const PlayerIdentity&, PlayerPause) override {}

private:
    Players& native_;
};

// No sound is faded.
class SilentSound final : public PlayerSound {
public:
    void fade(const PlayerIdentity&, const SoundFade&) override {}
    void restore(const PlayerIdentity&, SoundRestore) override {}
    void hold(const PlayerIdentity&) override {}
};

// The system as the bench needs it: the real files, the bench's players and no sound.
class BenchSystem final : public System {
public:
    explicit BenchSystem(System& native) : native_(native), players_(native.players()) {}

    Files& files() override { return native_.files(); }
    Players& players() override { return players_; }
    PlayerSound& sound() override { return sound_; }
    // The window goes on to the real system, whose bus calls then run off the window's
    // thread, as in the program.
    void setWindowHost(WindowHost* host) override { native_.setWindowHost(host); }

    // When each entry's player was started.
    const std::vector<Clock::time_point>& starts() const { return players_.starts; }

private:
    System& native_;
    BenchPlayers players_;
    SilentSound sound_;
};

void run(const char* self, System& native, const std::string& list, int hung) {
    const std::vector<pid_t> peers = startHungPeers(self, hung);
    BenchSystem system(native);
    double longestGap = 0;
    {
        MainWindow window(system);
        window.openLists({QString::fromStdString(list)});

        QTimer probe;
        Clock::time_point last = Clock::now();
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            longestGap = std::max(longestGap, millisecondsBetween(last, now) - kProbeMilliseconds);
            last = now;
            // Done once the last entry has started and its ending has stopped the clock.
            if (static_cast<int>(system.starts().size()) == kEntries &&
                !window.platform().playClock().isActive()) {
                QApplication::exit(0);
            }
        });
        probe.start(kProbeMilliseconds);
        QTimer::singleShot(0, &window, [&window] { window.form().cmdPlay_Click(); });
        QTimer::singleShot(60'000, [] { QApplication::exit(1); });
        QApplication::exec();
    }
    endPeers(peers);

    std::printf("%2d hung programs: window did not answer for at most %7.1f ms; next start after "
                "the entry's time:",
                hung, longestGap);
    for (std::size_t i = 1; i < system.starts().size(); ++i) {
        std::printf(" %7.1f ms",
                    millisecondsBetween(system.starts()[i - 1], system.starts()[i]) - 1000.0);
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--hung-peer") == 0) {
        return hungPeer(argv[2]);
    }
    busProcess = velquist::test::startPrivateSessionBus();
    if (busProcess == 0) {
        std::fprintf(stderr, "no session bus could be started\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    char folder[] = "/tmp/velquist-ending-bench.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return 1;
    }
    const std::string list = std::string(folder) + "/songs.spl";
    {
        std::ofstream out(list);
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = "song" + std::to_string(i) + ".spc";
            std::ofstream(std::string(folder) + "/" + name) << "SNES-SPC700";
            out << name << ",001\r\n";
        }
    }

    const std::unique_ptr<System> native = makeNativeSystem();
    for (const int hung : {0, 5, 20}) {
        run(argv[0], *native, list, hung);
    }

    for (int i = 0; i < kEntries; ++i) {
        std::remove((std::string(folder) + "/song" + std::to_string(i) + ".spc").c_str());
    }
    std::remove(list.c_str());
    rmdir(folder);
    velquist::test::endPrivateSessionBus(busProcess);
    return 0;
}
