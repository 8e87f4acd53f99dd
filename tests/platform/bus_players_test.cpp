// Finding the entry's player among the media players on a session bus of the test's own,
// with programs on it that never answer, and the user's own player started by name.
//
// The players are this test program started again in a player's part (see main): one that
// owns its names and then stops itself (SIGSTOP) never answers; one that is let go on
// answers its current track.

#include "platform/linux/entry_player.h"
#include "platform/linux/process/process_tree.h"
#include "temp_folder.h"
#include "tests/platform/private_bus.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace velquist::linux_backend {
namespace {

constexpr const char* kApplication = "org.velquist.TestPlayer";

const char* kPlayerXml = R"(<node>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Stop"/>
    <property name="Metadata" type="a{sv}" access="read"/>
  </interface>
</node>)";

// The player's part: owns every name given, then stops itself until the test lets it go on
// (a hung one is never let go on); plays `url`.
int playerPart(const char* url, const std::vector<std::string>& names) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPlayerXml, nullptr);
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
           GDBusMethodInvocation* invocation,
           gpointer) { g_dbus_method_invocation_return_value(invocation, nullptr); },
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
           gpointer data) -> GVariant* {
            GVariantBuilder metadata;
            g_variant_builder_init(&metadata, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&metadata, "{sv}", "xesam:url",
                                  g_variant_new_string(static_cast<const char*>(data)));
            return g_variant_builder_end(&metadata);
        },
        nullptr,
        {}};
    g_dbus_connection_register_object(bus, "/org/mpris/MediaPlayer2", node->interfaces[0], &vtable,
                                      const_cast<char*>(url), nullptr, nullptr);
    for (const std::string& name : names) {
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", name.c_str(), 4u), nullptr, G_DBUS_CALL_FLAGS_NONE,
            5000, nullptr, nullptr);
        if (reply == nullptr) {
            return 1;
        }
        g_variant_unref(reply);
    }
    raise(SIGSTOP);
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}

// The session bus of the test program's own.
pid_t busProcess = 0;

class BusPlayers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        busProcess = test::startPrivateSessionBus();
        ASSERT_NE(busProcess, 0) << "no session bus could be started";
    }
    static void TearDownTestSuite() { test::endPrivateSessionBus(busProcess); }

    void TearDown() override {
        for (const pid_t child : children_) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    // Starts a player owning `names` and playing `file`; once it owns them, it answers, or
    // (hung) stays stopped.
    pid_t startPlayer(const std::string& file, std::vector<std::string> names, bool hung) {
        std::vector<std::string> args = {"--player", "file://" + file};
        args.insert(args.end(), names.begin(), names.end());
        std::vector<char*> argv = {const_cast<char*>("bus_players_test")};
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            execv("/proc/self/exe", argv.data());
            _exit(127);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, WUNTRACED), child);
        EXPECT_TRUE(WIFSTOPPED(status)) << "the player did not start";
        children_.push_back(child);
        if (!hung) {
            kill(child, SIGCONT);
        }
        return child;
    }

    std::vector<pid_t> children_;
    test::TempFolder folder_;
};

TEST_F(BusPlayers, PlayerOfTheFileIsFoundPastHungOnesWithinOneWait) {
    const std::string file = folder_.path().string() + "/song.spc";
    for (int i = 0; i < 20; ++i) {
        startPlayer(file, {"org.mpris.MediaPlayer2.hung" + std::to_string(i)}, true);
    }
    const pid_t player = startPlayer(file, {"org.mpris.MediaPlayer2.player"}, false);

    PlayerIdentity launched;
    launched.file = file;
    const auto start = std::chrono::steady_clock::now();
    const EntryPlayer found = findLinuxEntryPlayer(launched);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(found.process.process, static_cast<std::uint64_t>(player));
    EXPECT_TRUE(found.startedByVelquist);
    // Asked one after another, the hung players would cost 8 s: all at once, one short wait.
    // The bound is loose, for a loaded machine; it only tells one wait from twenty.
    EXPECT_LT(took, std::chrono::seconds(4));
}

// The user's own player, running before the launch and handed the file by name, is the
// entry's player only when its control says that it plays the entry's file: one that
// refused it plays the user's own music, which is not to be stopped.
struct ByNameCase {
    const char* name;
    bool playsEntry;
    bool found;
};

class UsersOwnByName : public BusPlayers, public ::testing::WithParamInterface<ByNameCase> {};

TEST_P(UsersOwnByName, IsFoundOnlyWhenItPlaysTheEntry) {
    const std::string entry = folder_.path().string() + "/entry.spc";
    const std::string own = folder_.path().string() + "/own-music.spc";
    const pid_t player = startPlayer(GetParam().playsEntry ? entry : own,
                                     {kApplication, "org.mpris.MediaPlayer2.testplayer"}, false);
    startPlayer(entry, {"org.mpris.MediaPlayer2.hung"}, true);

    PlayerIdentity launched;
    launched.file = entry;
    launched.application = kApplication;
    launched.launchTime = startTimeNow() + 1;
    const EntryPlayer found = findLinuxEntryPlayer(launched);

    if (GetParam().found) {
        EXPECT_EQ(found.process.process, static_cast<std::uint64_t>(player));
        EXPECT_FALSE(found.startedByVelquist);
    } else {
        EXPECT_FALSE(found.found());
    }
}

INSTANTIATE_TEST_SUITE_P(Players, UsersOwnByName,
                         ::testing::Values(ByNameCase{"PlaysTheEntry", true, true},
                                           ByNameCase{"RefusedTheEntry", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquist::linux_backend

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--player") == 0) {
        const std::vector<std::string> names(argv + 3, argv + argc);
        return velquist::linux_backend::playerPart(argv[2], names);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
