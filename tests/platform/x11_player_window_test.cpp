// Finding the window of the player that was started, whatever its title, against windows
// of real processes on a virtual X server. CTest runs this program twice: on a bare server
// and with a window manager (openbox).

#include "platform/linux/process/process_tree.h"
#include "platform/system.h"
#include "tests/platform/x11_window_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace velquist {
namespace {

using namespace std::chrono_literals;
using test::WindowProcess;
using test::WindowSetup;

WindowSetup titled(std::string title) {
    WindowSetup setup;
    setup.netWmName = std::move(title);
    return setup;
}

class X11PlayerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (run through tests/support/with-x.sh)";
        }
    }
    // The player as the launch names it.
    static PlayerIdentity started(const WindowProcess& process) {
        return linux_backend::identifyProcess(process.pid());
    }
    std::unique_ptr<System> system = makeNativeSystem();
};

struct LineCase {
    const char* name;
    int generations; // 1: the player shows the window, 2: its child, 3: its grandchild
    bool setsNetWmPid;
};

class X11PlayerLine : public X11PlayerWindow, public ::testing::WithParamInterface<LineCase> {};

// The window is found and the close request reaches it, whoever in the line shows it.
TEST_P(X11PlayerLine, FindsAndClosesTheWindowOfThePlayersLine) {
    WindowProcess player(GetParam().generations, {titled("one.spc - mpv")},
                         GetParam().setsNetWmPid);
    const WindowId found = system->players().findPlayerWindow(started(player));
    ASSERT_EQ(found, player.windows().front());
    EXPECT_TRUE(system->players().postCloseRequest(found));
    EXPECT_TRUE(player.firstWindowAskedToClose(5s));
}

INSTANTIATE_TEST_SUITE_P(Lines, X11PlayerLine,
                         ::testing::Values(LineCase{"Player", 1, true},
                                           LineCase{"ChildOfPlayer", 2, true},
                                           LineCase{"GrandchildOfPlayer", 3, true},
                                           LineCase{"WithoutNetWmPid", 1, false},
                                           LineCase{"GrandchildWithoutNetWmPid", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program's window, even on top and titled as the player's would be, is never taken.
TEST_F(X11PlayerWindow, AnUnrelatedProcessWithTheSameTitleIsNeverChosen) {
    WindowProcess player(2, {titled("one.spc - mpv")}, true);
    WindowProcess other(1, {titled("one.spc - mpv")}, true);
    EXPECT_EQ(system->players().findPlayerWindow(started(player)), player.windows().front());
    EXPECT_EQ(system->players().findPlayerWindow(started(other)), other.windows().front());

    WindowProcess playerWithoutWindow(1, {}, true);
    EXPECT_EQ(system->players().findPlayerWindow(started(playerWithoutWindow)), 0u);
}

// The test program's own window is not the player's either: the player started no process
// that made it.
TEST_F(X11PlayerWindow, TheCallersOwnWindowIsNotThePlayers) {
    const test::TestWindow own(titled("one.spc - mpv"));
    WindowProcess player(1, {}, true);
    EXPECT_EQ(system->players().findPlayerWindow(started(player)), 0u);
}

// The player has exited and its number now belongs to another process that shows a window:
// the start time tells them apart. Simulated with the same number and another start time.
TEST_F(X11PlayerWindow, AReusedProcessNumberNeverMatches) {
    WindowProcess reuser(1, {titled("one.spc - mpv")}, true);
    PlayerIdentity exited = started(reuser);
    ASSERT_TRUE(exited.known());
    for (const std::uint64_t earlier : {exited.startTime - 1, std::uint64_t{0}}) {
        exited.startTime = earlier;
        EXPECT_EQ(system->players().findPlayerWindow(exited), 0u) << "start time " << earlier;
    }
    // A number that no process has: the player is simply gone.
    EXPECT_EQ(system->players().findPlayerWindow({4'000'000, 1}), 0u);
    EXPECT_EQ(system->players().findPlayerWindow({}), 0u);
}

// Of several windows of one player, the one highest in the stack is taken.
TEST_F(X11PlayerWindow, TheTopmostOfThePlayersWindowsIsFound) {
    WindowProcess player(1, {titled("main"), titled("playlist")}, true);
    const WindowId found = system->players().findPlayerWindow(started(player));
    EXPECT_EQ(found, player.windows()[1]) << "the window made last is on top";
}

// A question the player asks above its main window (a first-run dialog, a transient window)
// is not what gets closed: its main window is found first.
TEST_F(X11PlayerWindow, TheMainWindowComesBeforeADialogAbove) {
    WindowSetup dialog = titled("First start");
    dialog.dialog = true;
    WindowSetup transient = titled("Preferences");
    transient.transient = true;
    WindowProcess player(1, {titled("main"), dialog, transient}, true);
    EXPECT_EQ(system->players().findPlayerWindow(started(player)), player.windows()[0]);
}

// With nothing but a dialog, the dialog is the player's window.
TEST_F(X11PlayerWindow, ADialogAloneIsFound) {
    WindowSetup dialog = titled("First start");
    dialog.dialog = true;
    WindowProcess player(1, {dialog}, true);
    EXPECT_EQ(system->players().findPlayerWindow(started(player)), player.windows()[0]);
}

// Several windows carry the entry's title: the entry's player's own comes first, though
// another program's is higher in the stack; without a player, the highest.
TEST_F(X11PlayerWindow, TheEntrysPlayerWinsATitleTie) {
    WindowProcess player(2, {titled("twice.spc - WinSPC")}, false);
    WindowProcess usersOwn(1, {titled("twice.spc - WinSPC")}, true);
    EXPECT_EQ(system->players().findWindow("twice.spc - WinSPC", started(player)),
              player.windows()[0]);
    EXPECT_EQ(system->players().findWindow("twice.spc - WinSPC", {}), usersOwn.windows()[0]);
    EXPECT_EQ(system->players().findWindow("twice.spc - WinSPC", started(usersOwn)),
              usersOwn.windows()[0]);
}

// The lookup reads the process tree as it is now: a window of a process whose start time
// is earlier than the player's cannot be the player's, whatever its parent is.
TEST_F(X11PlayerWindow, AProcessThatStartedBeforeThePlayerIsNotOfItsLine) {
    const PlayerIdentity self = linux_backend::identifyProcess(getpid());
    ASSERT_TRUE(self.known());
    EXPECT_TRUE(linux_backend::descendsFrom(getpid(), self));
    EXPECT_FALSE(linux_backend::descendsFrom(getppid(), self));
    EXPECT_FALSE(linux_backend::descendsFrom(getpid(), {self.process, self.startTime + 1}));
}

} // namespace
} // namespace velquist
