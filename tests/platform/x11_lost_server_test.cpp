// An X server that goes away while the backend talks to it must only make the call fail:
// Xlib's default handlers would end the program instead. The test starts an X server of its
// own, so that it can end it in the middle of a session.

#include "platform/linux/x11/x11_session.h"
#include "platform/system.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that clash with gtest's names.
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velquist {
namespace {

// A virtual X server that lives until kill() or the end of the test; DISPLAY names it.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // Xvfb reports each display number it finds taken while it looks for a free one.
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (const char* old = std::getenv("DISPLAY")) {
            saved_ = old;
        }
        if (!number.empty()) {
            setenv("DISPLAY", (":" + number).c_str(), 1);
            started_ = true;
        }
    }
    ~OwnXServer() {
        kill();
        if (saved_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", saved_.c_str(), 1);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool started() const { return started_; }

    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    std::string saved_;
};

int programsOwnIoHandler(Display*) {
    return 0;
}

TEST(X11LostServer, SessionFailsQuietlyWhenTheServerDies) {
    OwnXServer server;
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    // A fresh server knows no COMPOUND_TEXT until a client names it (the server keeps it:
    // -noreset).
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XInternAtom(other, "COMPOUND_TEXT", False);
    XCloseDisplay(other);
    auto session = linux_backend::X11Session::open();
    ASSERT_TRUE(session);
    ASSERT_NE(session->atom(linux_backend::Atom::CompoundText), 0u);

    server.kill();
    // Converting COMPOUND_TEXT makes Xlib itself ask the (dead) server for an atom, the
    // first time.
    EXPECT_EQ(session->compoundTextToUtf8("Caf\xE9"), std::nullopt);
    // Closing flushes through Xlib too.
    session.reset();

    const auto system = makeNativeSystem();
    EXPECT_EQ(system->players().findWindow("a.spc - WinSPC", {}), 0u);
    EXPECT_FALSE(system->players().postCloseRequest(0x200001));
}

TEST(X11LostServer, TheProgramsOwnXlibHandlersComeBack) {
    OwnXServer server;
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    const XIOErrorHandler before = XSetIOErrorHandler(programsOwnIoHandler);
    EXPECT_TRUE(linux_backend::X11Session::open());
    EXPECT_EQ(XSetIOErrorHandler(before), programsOwnIoHandler);
}

} // namespace
} // namespace velquist
