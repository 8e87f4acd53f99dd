#include "ui/qt/end_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velquist {
namespace {

constexpr std::array kEndSignals{SIGTERM, SIGINT, SIGHUP};

// The two ends of the socket: the handlers write to [0], the event loop reads [1]. Plain
// globals, as a signal handler reaches nothing else.
int socketEnds[2] = {-1, -1};

extern "C" void writeSignalByte(int /*signal*/) {
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: with the socket full, a byte is waiting already and this one is not needed.
    [[maybe_unused]] const ssize_t written = ::write(socketEnds[0], &byte, 1);
    errno = savedErrno;
}

// Whether `signal` was ignored when the program started (nohup ignores SIGHUP, a shell
// without job control SIGINT for what it starts in the background): it stays ignored.
bool ignored(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    // Close-on-exec: the players the program starts must not hold the socket.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, socketEnds) != 0) {
        qWarning("velquist: no socket for the end signals: they end the program at once");
        return;
    }
    notifier_ = new QSocketNotifier(socketEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readSignals);
    for (const int signal : kEndSignals) {
        if (!ignored(signal)) {
            setHandler(signal, writeSignalByte);
            handled_.push_back(signal);
        }
    }
}

EndSignals::~EndSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    for (const int signal : handled_) {
        setHandler(signal, SIG_DFL);
    }
    delete notifier_;
    ::close(socketEnds[0]);
    ::close(socketEnds[1]);
    socketEnds[0] = socketEnds[1] = -1;
}

void EndSignals::readSignals() {
    std::array<char, 64> bytes{};
    while (::read(socketEnds[1], bytes.data(), bytes.size()) > 0) {
    }
    emit endRequested();
}

} // namespace velquist
