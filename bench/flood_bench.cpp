// A flood of lists handed over through the desktop's media controls while a message box is
// up: how long the window stops answering once the box is closed, how many boxes it shows,
// and how much memory the flood costs.
//
//   flood_bench [CALLS]    (default 100000; run it under an X server, or it runs offscreen)
//
// The bench starts a session bus of its own and a window whose name box already holds a full
// list (32,767 entries). A list opened then adds nothing and says "The list is full...". A
// message box is put up; while it waits, a client program calls the media controls' OpenUri
// CALLS times with a small list (at most 500 calls unanswered at a time, as the bus allows).
// Once every call is answered the box is closed, and every box that comes after it is closed
// as soon as it shows.
//
// Figures, from the first box's closing until the last handed-over list has been opened:
// the longest time the window did not answer (a 5 ms timer's largest gap between two ticks
// that ran in the window's own event loop, with no box up: the window free for the user), the time
// until the last list was opened, the boxes shown, and the growth of the process's peak memory
// (resident set) from just before the flood.

// GIO first: Qt's "signals" keyword would clash with its headers.
#include <gio/gio.h>

#include "core/entry_list.h"
#include "platform/system.h"
#include "tests/platform/private_bus.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_service.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace velquist;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kProbeMilliseconds = 5;
constexpr int kUnansweredCalls = 500;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The client: calls OpenUri `calls` times with `uri`, keeping at most kUnansweredCalls
// unanswered, and ends once every call has been answered.
struct Flood {
    GDBusConnection* bus = nullptr;
    GMainLoop* loop = nullptr;
    const char* uri = nullptr;
    int toSend = 0;
    int unanswered = 0;
    int failed = 0;
};

void sendOne(Flood& flood);

void answered(GObject* source, GAsyncResult* result, gpointer data) {
    auto& flood = *static_cast<Flood*>(data);
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, &error);
    if (reply != nullptr) {
        g_variant_unref(reply);
    } else {
        ++flood.failed;
        g_error_free(error);
    }
    --flood.unanswered;
    if (flood.toSend > 0) {
        sendOne(flood);
    } else if (flood.unanswered == 0) {
        g_main_loop_quit(flood.loop);
    }
}

void sendOne(Flood& flood) {
    --flood.toSend;
    ++flood.unanswered;
    g_dbus_connection_call(flood.bus, "org.mpris.MediaPlayer2.velquist", "/org/mpris/MediaPlayer2",
                           "org.mpris.MediaPlayer2.Player", "OpenUri",
                           g_variant_new("(s)", flood.uri), nullptr, G_DBUS_CALL_FLAGS_NONE, 600000,
                           nullptr, answered, &flood);
}

int floodClient(int calls, const char* uri) {
    Flood flood;
    flood.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (flood.bus == nullptr) {
        return 1;
    }
    flood.loop = g_main_loop_new(nullptr, FALSE);
    flood.uri = uri;
    flood.toSend = calls;
    for (int i = 0; i < kUnansweredCalls && flood.toSend > 0; ++i) {
        sendOne(flood);
    }
    g_main_loop_run(flood.loop);
    if (flood.failed > 0) {
        std::fprintf(stderr, "%d calls failed\n", flood.failed);
    }
    return flood.failed == 0 ? 0 : 1;
}

// A field of /proc/self/status, in KiB.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::atol(line.c_str() + length + 1);
        }
    }
    return -1;
}

// Makes the peak resident set start again from the current one.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Closes every message box as soon as it shows, once switched on, and counts them.
class BoxCloser : public QObject {
public:
    bool on = false;
    int closed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (on && box != nullptr && event->type() == QEvent::Show) {
            ++closed;
            QMetaObject::invokeMethod(box, "close", Qt::QueuedConnection);
        }
        return false;
    }
};

struct Figures {
    double longestUnanswered = 0; // ms
    double allOpened = 0;         // ms from the box's closing
    int boxesAfter = 0;           // boxes shown after the first was closed
    long peakGrowthKiB = 0;
    double smallIntoFull = 0; // ms: the three-entry list opened into the full list
    double fullIntoFull = 0;  // ms: the full list's own file opened into it again
    double showState = 0;     // ms: the window showing the full list's state
};

Figures run(const char* self, System& system, const std::string& folder, int calls) {
    Figures figures;
    MainWindow window(system);
    MprisService* service = new MprisService(window, QDBusConnection::sessionBus());
    if (!service->publish()) {
        std::fprintf(stderr, "the media controls' name could not be taken\n");
        std::exit(1);
    }
    window.show();
    window.openLists({QString::fromStdString(folder + "/full.spl")});
    if (window.form().state().cmbSpc.count() != EntryList::kCapacity) {
        std::fprintf(stderr, "the full list did not load\n");
        std::exit(1);
    }

    BoxCloser closer;
    qApp->installEventFilter(&closer);

    // A list opened into the full list, and the state shown after it, on their own. Their
    // messages are held, and their one box closed at once.
    {
        window.form().holdMessages();
        constexpr int kRepeats = 200;
        const std::string small = folder + "/small.spl";
        const std::string full = folder + "/full.spl";
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kRepeats; ++i) {
            window.form().openList(small);
        }
        figures.smallIntoFull = millisecondsBetween(start, Clock::now()) / kRepeats;
        start = Clock::now();
        for (int i = 0; i < kRepeats; ++i) {
            window.form().openList(full);
        }
        figures.fullIntoFull = millisecondsBetween(start, Clock::now()) / kRepeats;
        start = Clock::now();
        for (int i = 0; i < kRepeats; ++i) {
            window.showState();
        }
        figures.showState = millisecondsBetween(start, Clock::now()) / kRepeats;
        closer.on = true;
        window.form().releaseMessages();
        closer.on = false;
        closer.closed = 0;
    }

    const std::string uri = "file://" + folder + "/small.spl";
    pid_t client = 0;
    bool flooded = false;
    bool firstClosed = false;
    bool lastOpened = false;
    Clock::time_point closed;
    Clock::time_point lastAnswer;

    // Watches the flood, closes the first box and measures the gaps.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        QWidget* modal = QApplication::activeModalWidget();
        if (!flooded) {
            if (modal == nullptr) {
                return;
            }
            if (client == 0) {
                resetPeakMemory();
                figures.peakGrowthKiB = -statusKiB("VmRSS");
                client = fork();
                if (client == 0) {
                    const std::string count = std::to_string(calls);
                    execl("/proc/self/exe", self, "--flood-client", count.c_str(), uri.c_str(),
                          nullptr);
                    _exit(127);
                }
                return;
            }
            int status = 0;
            if (waitpid(client, &status, WNOHANG) != client) {
                return;
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "the client failed (status %d)\n", status);
                std::exit(1);
            }
            flooded = true;
            // Behind every list handed over: it runs once they all have.
            window.post([&] { lastOpened = true; });
            firstClosed = true;
            closed = Clock::now();
            lastAnswer = closed;
            closer.on = true;
            modal->close();
            return;
        }
        // Only the window's own event loop answers the user: not a box's, nor one that a
        // command runs inside.
        if (modal != nullptr || QThread::currentThread()->loopLevel() > 1) {
            return;
        }
        figures.longestUnanswered =
            std::max(figures.longestUnanswered, millisecondsBetween(lastAnswer, now));
        lastAnswer = now;
        if (lastOpened) {
            figures.allOpened = millisecondsBetween(closed, now);
            QApplication::exit(0);
        }
    });
    probe.start(kProbeMilliseconds);

    // The first box: a list that cannot be read.
    window.post([&] { window.openLists({QString::fromStdString(folder + "/missing.spl")}); });
    QTimer::singleShot(600'000, [] { QApplication::exit(1); });
    if (QApplication::exec() != 0 || !firstClosed) {
        std::fprintf(stderr, "the flood did not end in time\n");
        std::exit(1);
    }
    figures.peakGrowthKiB += statusKiB("VmHWM");
    figures.boxesAfter = closer.closed;
    qApp->removeEventFilter(&closer);
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "--flood-client") == 0) {
        return floodClient(std::atoi(argv[2]), argv[3]);
    }
    const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const pid_t bus = velquist::test::startPrivateSessionBus();
    if (bus == 0) {
        std::fprintf(stderr, "no session bus could be started\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    char folder[] = "/tmp/velquist-flood-bench.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return 1;
    }
    std::string full;
    char line[32];
    for (std::size_t i = 1; i <= EntryList::kCapacity; ++i) {
        std::snprintf(line, sizeof line, "track%05zu.spc,120\r\n", i);
        full += line;
    }
    writeFile(std::string(folder) + "/full.spl", full);
    writeFile(std::string(folder) + "/small.spl", "a.spc,120\r\nb.spc,090\r\nc.spc,045\r\n");

    const std::unique_ptr<System> native = makeNativeSystem();
    const Figures figures = run(argv[0], *native, folder, calls);
    std::printf("Into the full list (32,767 entries), the message boxes aside:\n");
    std::printf("  opening a list of 3 entries:            %.3f ms\n", figures.smallIntoFull);
    std::printf("  opening a list of 32,767 entries:       %.3f ms\n", figures.fullIntoFull);
    std::printf("  showing the window's state:             %.3f ms\n", figures.showState);
    std::printf("%d OpenUri calls while a box is up, then the box closed:\n", calls);
    std::printf("  longest time the window did not answer: %.0f ms\n", figures.longestUnanswered);
    std::printf("  until the last list was opened:         %.0f ms\n", figures.allOpened);
    std::printf("  boxes shown after the first:            %d\n", figures.boxesAfter);
    std::printf("  peak memory growth:                     %.1f MiB\n",
                static_cast<double>(figures.peakGrowthKiB) / 1024.0);

    for (const char* name : {"/full.spl", "/small.spl"}) {
        std::remove((std::string(folder) + name).c_str());
    }
    rmdir(folder);
    velquist::test::endPrivateSessionBus(bus);
    return 0;
}
