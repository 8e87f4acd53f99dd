// Pausing the entry's player and following its own pause, through the Linux system as the
// program uses it, against real processes on a session bus of the test's own: a player with a
// media player control is paused and played through it; one without, that Velquist started,
// is held by its processes, which always go on again (when the entry resumes, is let go, or
// the system ends); the user's own is never held. The player's own pause and play (and not its
// stop) reach the window, from the player followed and only while the window is there.
//
// The players with a control are this test program started again in a player's part (see
// main): it owns org.mpris.MediaPlayer2.<name>, pauses and plays when asked, and pauses,
// plays or stops "in its own window" on SIGUSR1, SIGUSR2 and SIGHUP, telling each change
// through PropertiesChanged, as players do. It notes in its log each time it is asked what it
// plays: the follower asks once its match on the bus is in place.

#include "platform/linux/bus/mpris_players.h"
#include "platform/linux/bus/session_bus.h"
#include "platform/linux/process/process_tree.h"
#include "platform/system.h"
#include "temp_folder.h"
#include "tests/platform/private_bus.h"
#include "tests/platform/shell_child.h"

#include <gio/gio.h>
#include <glib-unix.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace velquist::linux_backend {
namespace {

using namespace std::chrono_literals;
using test::becomesStopped;
using test::processState;

// --- The player's part ---------------------------------------------------------------------

const char* kPlayerXml = R"(<node>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Pause"/>
    <method name="Play"/>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="CanPause" type="b" access="read"/>
  </interface>
</node>)";

struct PlayerPart {
    GDBusConnection* bus = nullptr;
    std::string status = "Playing";
    bool canPause = true;
    std::string log;
};

void appendLine(const std::string& path, const std::string& line) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
        ::close(fd);
    }
}

// Sets the status and tells it, also when it is the same: some players repeat it.
void setStatus(PlayerPart& part, const char* status) {
    part.status = status;
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&changed, "{sv}", "PlaybackStatus", g_variant_new_string(status));
    g_dbus_connection_emit_signal(
        part.bus, nullptr, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties",
        "PropertiesChanged",
        g_variant_new("(sa{sv}as)", "org.mpris.MediaPlayer2.Player", &changed, nullptr), nullptr);
    g_dbus_connection_flush_sync(part.bus, nullptr, nullptr);
}

// --player NAME LOG [--cannot-pause] [--late]: with --late it takes its name half a second
// after it starts.
int playerPart(int argc, char** argv) {
    static PlayerPart part;
    const std::string name = argv[2];
    part.log = argv[3];
    bool late = false;
    for (int i = 4; i < argc; ++i) {
        part.canPause = part.canPause && std::strcmp(argv[i], "--cannot-pause") != 0;
        late = late || std::strcmp(argv[i], "--late") == 0;
    }
    part.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (part.bus == nullptr) {
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPlayerXml, nullptr);
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
           GVariant*, GDBusMethodInvocation* invocation, gpointer) {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            appendLine(part.log, std::string("asked ") + method);
            if (std::strcmp(method, "Play") == 0) {
                setStatus(part, "Playing");
            } else if (part.canPause) {
                setStatus(part, "Paused");
            }
        },
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
           GError**, gpointer) -> GVariant* {
            if (std::strcmp(property, "CanPause") == 0) {
                return g_variant_new_boolean(part.canPause);
            }
            appendLine(part.log, "told status");
            return g_variant_new_string(part.status.c_str());
        },
        nullptr,
        {}};
    g_dbus_connection_register_object(part.bus, "/org/mpris/MediaPlayer2", node->interfaces[0],
                                      &vtable, nullptr, nullptr, nullptr);
    const auto own = [](gpointer data) {
        g_bus_own_name_on_connection(part.bus, static_cast<const char*>(data),
                                     G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr,
                                     nullptr);
        return G_SOURCE_REMOVE;
    };
    static std::string fullName = "org.mpris.MediaPlayer2." + name;
    if (late) {
        g_timeout_add(500, own, fullName.data());
    } else {
        own(fullName.data());
    }
    const GSourceFunc inOwnWindow = [](gpointer status) -> gboolean {
        setStatus(part, static_cast<const char*>(status));
        appendLine(part.log, std::string("own ") + static_cast<const char*>(status));
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGUSR1, inOwnWindow, const_cast<char*>("Paused"));
    g_unix_signal_add(SIGUSR2, inOwnWindow, const_cast<char*>("Playing"));
    g_unix_signal_add(SIGHUP, inOwnWindow, const_cast<char*>("Stopped"));
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}

// --- The test's side -------------------------------------------------------------------------

// Waits, a few seconds at most, until `holds` holds.
template <typename Condition> bool eventually(Condition holds) {
    for (int i = 0; i < 250; ++i) {
        if (holds()) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return holds();
}

// The window as the system sees it: waits by running the call at once, and notes what it is
// told of the players' pauses. Once it has gone (setWindowHost(nullptr)), anything it is told
// is a fault, noted as such.
class RecordingHost final : public WindowHost {
public:
    bool await(std::function<void()> call) override {
        call();
        return true;
    }
    std::uint64_t nativeHandle() const override { return 0; }
    void playerPauseChanged(const PlayerIdentity& player, bool paused) override {
        const std::lock_guard lock(mutex_);
        (gone_ ? toldAfterGone_ : told_).push_back({player, paused});
        changed_.notify_all();
    }

    struct Told {
        PlayerIdentity player;
        bool paused;
        friend bool operator==(const Told&, const Told&) = default;
    };
    // Waits until `count` reports have come (a few seconds at most); all that came.
    std::vector<Told> awaitTold(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 5s, [&] { return told_.size() >= count; });
        return told_;
    }
    void markGone() {
        const std::lock_guard lock(mutex_);
        gone_ = true;
    }
    std::vector<Told> toldAfterGone() {
        const std::lock_guard lock(mutex_);
        return toldAfterGone_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Told> told_;
    std::vector<Told> toldAfterGone_;
    bool gone_ = false;
};

// The session bus of the test program's own.
pid_t busProcess = 0;

class PauseOnLinux : public testing::Test {
protected:
    static void SetUpTestSuite() {
        busProcess = test::startPrivateSessionBus();
        ASSERT_NE(busProcess, 0) << "no session bus could be started";
    }
    static void TearDownTestSuite() { test::endPrivateSessionBus(busProcess); }

    void SetUp() override {
        system_ = makeNativeSystem();
        system_->setWindowHost(&host_);
    }
    void TearDown() override {
        system_.reset();
        // With what they started (stopped processes too), so that nothing outlives the test.
        for (const pid_t child : children_) {
            for (const PlayerIdentity& process : processTree(identifyProcess(child))) {
                kill(static_cast<pid_t>(process.process), SIGKILL);
            }
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    pid_t spawn(std::vector<std::string> args) {
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_t child = 0;
        EXPECT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        children_.push_back(child);
        return child;
    }

    // A player with a media player control named `name`, on the bus once the call returns
    // (unless it comes `late`).
    pid_t startControlledPlayer(const std::string& name, bool canPause = true, bool late = false) {
        std::vector<std::string> args = {"/proc/self/exe", "--player", name, logOf(name)};
        if (!canPause) {
            args.emplace_back("--cannot-pause");
        }
        if (late) {
            args.emplace_back("--late");
        }
        const pid_t player = spawn(args);
        if (!late) {
            EXPECT_TRUE(eventually([&] { return controlOf(name).has_value(); }))
                << "the player " << name << " did not come on the bus";
        }
        return player;
    }

    // A player without a control: a shell that started a process, and waits on.
    pid_t startPlainPlayer() {
        const pid_t player = spawn({"/bin/sh", "-c", "sleep 60 & while :; do wait; done"});
        EXPECT_TRUE(eventually([&] { return processTree(identifyProcess(player)).size() == 2; }));
        return player;
    }

    // The launch's identity of a player: one Velquist started, or the user's own (which began
    // before the launch).
    static PlayerIdentity launchedAs(pid_t player, bool startedByVelquist) {
        PlayerIdentity launched = identifyProcess(player);
        launched.launchTime = startedByVelquist ? launched.startTime : launched.startTime + 1;
        return launched;
    }

    std::string logOf(const std::string& name) const {
        return (folder_.path() / (name + ".log")).string();
    }
    bool logHas(const std::string& name, const std::string& line) const {
        std::ifstream log(logOf(name));
        for (std::string read; std::getline(log, read);) {
            if (read == line) {
                return true;
            }
        }
        return false;
    }
    // How many times the player paused, played or stopped in its own window.
    std::size_t ownChanges(const std::string& name) const {
        std::ifstream log(logOf(name));
        std::size_t count = 0;
        for (std::string read; std::getline(log, read);) {
            count += read.rfind("own ", 0) == 0 ? 1 : 0;
        }
        return count;
    }
    // The unique name of the control named `name`.
    std::optional<std::string> controlOf(const std::string& name) const {
        const auto bus = SessionBus::connect();
        return bus ? bus->owner("org.mpris.MediaPlayer2." + name) : std::nullopt;
    }
    std::optional<std::string> statusOf(const std::string& name) const {
        const auto bus = SessionBus::connect();
        const auto control = controlOf(name);
        return bus && control ? playbackStatus(*bus, *control) : std::nullopt;
    }
    // Follows the player and waits until the follower is in place: it asks the control what
    // it plays once its match is on the bus.
    void followUntilInPlace(const PlayerIdentity& launched, const std::string& name) {
        system_->players().followPauses(launched);
        ASSERT_TRUE(eventually([&] { return logHas(name, "told status"); }))
            << "the follower never asked " << name << " what it plays";
    }

    Players& players() { return system_->players(); }

    test::TempFolder folder_;
    RecordingHost host_;
    std::unique_ptr<System> system_;
    std::vector<pid_t> children_;
};

// --- Pausing and resuming --------------------------------------------------------------------

struct PauseCase {
    const char* name;
    bool control;
    bool canPause;
    bool startedByVelquist;
    PlayerPause expected;
};

class PausingAPlayer : public PauseOnLinux, public testing::WithParamInterface<PauseCase> {};

// Each player is paused by the first means that works, and plays again the same way: its
// control says "Paused" and then "Playing", or its processes are stopped and then go on.
TEST_P(PausingAPlayer, PausesByTheFirstMeansThatWorksAndPlaysAgain) {
    const PauseCase& c = GetParam();
    const std::string name = std::string("p") + c.name;
    const pid_t player = c.control ? startControlledPlayer(name, c.canPause) : startPlainPlayer();
    const PlayerIdentity launched = launchedAs(player, c.startedByVelquist);
    const auto tree = processTree(launched);

    const PlayerPause how = players().pausePlayer(launched);
    EXPECT_EQ(how, c.expected);
    if (how == PlayerPause::Control) {
        EXPECT_EQ(statusOf(name), "Paused");
    }
    for (const PlayerIdentity& process : tree) {
        if (how == PlayerPause::Suspended) {
            EXPECT_TRUE(becomesStopped(process.process, true)) << "process " << process.process;
        } else {
            EXPECT_NE(processState(process.process), 'T') << "process " << process.process;
        }
    }

    players().resumePlayer(launched, how);
    if (how == PlayerPause::Control) {
        EXPECT_EQ(statusOf(name), "Playing");
    }
    for (const PlayerIdentity& process : tree) {
        EXPECT_TRUE(becomesStopped(process.process, false)) << "process " << process.process;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Players, PausingAPlayer,
    testing::Values(PauseCase{"ControlThatCanPause", true, true, true, PlayerPause::Control},
                    // The user's own player is paused through its control all the same.
                    PauseCase{"UsersOwnWithControl", true, true, false, PlayerPause::Control},
                    PauseCase{"ControlThatCannotPause", true, false, true, PlayerPause::Suspended},
                    PauseCase{"NoControl", false, false, true, PlayerPause::Suspended},
                    // The user's own processes are never held.
                    PauseCase{"UsersOwnWithoutControl", false, false, false, PlayerPause::None},
                    PauseCase{"UsersOwnControlThatCannotPause", true, false, false,
                              PlayerPause::None}),
    [](const auto& info) { return std::string(info.param.name); });

// However the entry goes on from its pause, a held player's processes go on again: resumed,
// let go (the entry ended), or the system gone (the program ended).
struct LetGoCase {
    const char* name;
    std::function<void(std::unique_ptr<System>& system, const PlayerIdentity& launched)> letGo;
};

class HeldPlayer : public PauseOnLinux, public testing::WithParamInterface<LetGoCase> {};

TEST_P(HeldPlayer, GoesOnAgain) {
    const pid_t player = startPlainPlayer();
    const PlayerIdentity launched = launchedAs(player, true);
    const auto tree = processTree(launched);
    ASSERT_EQ(players().pausePlayer(launched), PlayerPause::Suspended);
    for (const PlayerIdentity& process : tree) {
        ASSERT_TRUE(becomesStopped(process.process, true));
    }
    GetParam().letGo(system_, launched);
    for (const PlayerIdentity& process : tree) {
        EXPECT_TRUE(becomesStopped(process.process, false)) << "process " << process.process;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, HeldPlayer,
    testing::Values(LetGoCase{"Resumed",
                              [](std::unique_ptr<System>& system, const PlayerIdentity& p) {
                                  system->players().resumePlayer(p, PlayerPause::Suspended);
                              }},
                    LetGoCase{"Released",
                              [](std::unique_ptr<System>& system, const PlayerIdentity& p) {
                                  system->players().releasePlayer(p);
                              }},
                    LetGoCase{"SystemEnded", [](std::unique_ptr<System>& system,
                                                const PlayerIdentity&) { system.reset(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Following the player's own pause -------------------------------------------------------

// Paused, paused again (told twice), stopped, paused, playing: the window hears of each change
// between paused and playing, and of nothing else.
TEST_F(PauseOnLinux, TheWindowHearsThePlayersOwnPauseAndPlay) {
    const pid_t player = startControlledPlayer("own");
    const PlayerIdentity launched = launchedAs(player, true);
    followUntilInPlace(launched, "own");

    kill(player, SIGUSR1);
    EXPECT_EQ(host_.awaitTold(1), (std::vector<RecordingHost::Told>{{launched, true}}));
    // One after another, as a listener would: each is its own change.
    std::size_t done = 1;
    for (const int signal : {SIGUSR1, SIGHUP, SIGUSR1, SIGUSR2}) {
        kill(player, signal);
        ++done;
        ASSERT_TRUE(eventually([&] { return ownChanges("own") == done; }));
    }
    // The last comes last: anything else told would be among them.
    EXPECT_EQ(host_.awaitTold(3), (std::vector<RecordingHost::Told>{
                                      {launched, true}, {launched, true}, {launched, false}}));
}

// The control appears only after the player is followed, as a player that is still starting
// shows it: it is followed from then on.
TEST_F(PauseOnLinux, AControlThatAppearsLaterIsFollowed) {
    const pid_t player = startControlledPlayer("late", true, true);
    const PlayerIdentity launched = launchedAs(player, true);
    followUntilInPlace(launched, "late");
    kill(player, SIGUSR1);
    EXPECT_EQ(host_.awaitTold(1), (std::vector<RecordingHost::Told>{{launched, true}}));
}

// One player is followed at a time: once it is let go, or another is followed, its pauses
// are not told.
struct HandOverCase {
    const char* name;
    bool released;
};

class FollowedPlayer : public PauseOnLinux, public testing::WithParamInterface<HandOverCase> {};

TEST_P(FollowedPlayer, IsNoLongerHeardOfOnceLetGoOrReplaced) {
    const std::string first = std::string("first") + GetParam().name;
    const std::string second = std::string("second") + GetParam().name;
    const pid_t firstPlayer = startControlledPlayer(first);
    const pid_t secondPlayer = startControlledPlayer(second);
    const PlayerIdentity firstLaunched = launchedAs(firstPlayer, true);
    const PlayerIdentity secondLaunched = launchedAs(secondPlayer, true);
    followUntilInPlace(firstLaunched, first);
    const auto pauseFirst = [&] {
        kill(firstPlayer, SIGUSR1);
        ASSERT_TRUE(eventually([&] { return statusOf(first) == "Paused"; }));
    };
    if (GetParam().released) {
        players().releasePlayer(firstLaunched);
        pauseFirst();
        followUntilInPlace(secondLaunched, second);
    } else {
        followUntilInPlace(secondLaunched, second);
        pauseFirst();
    }
    kill(secondPlayer, SIGUSR1);
    EXPECT_EQ(host_.awaitTold(1), (std::vector<RecordingHost::Told>{{secondLaunched, true}}));
}

INSTANTIATE_TEST_SUITE_P(Players, FollowedPlayer,
                         testing::Values(HandOverCase{"Released", true},
                                         HandOverCase{"Replaced", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window has gone: nothing more is told to it.
TEST_F(PauseOnLinux, AWindowThatHasGoneIsToldNothing) {
    const pid_t player = startControlledPlayer("gone");
    const PlayerIdentity launched = launchedAs(player, true);
    followUntilInPlace(launched, "gone");
    system_->setWindowHost(nullptr);
    host_.markGone();
    kill(player, SIGUSR1);
    ASSERT_TRUE(eventually([&] { return statusOf("gone") == "Paused"; }));
    kill(player, SIGUSR2);
    ASSERT_TRUE(eventually([&] { return statusOf("gone") == "Playing"; }));
    system_.reset(); // the follower has handled all it was told by the time it ends
    EXPECT_TRUE(host_.toldAfterGone().empty());
}

} // namespace
} // namespace velquist::linux_backend

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--player") == 0) {
        return velquist::linux_backend::playerPart(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
