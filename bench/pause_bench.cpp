// How closely a paused entry keeps to its time: an entry of SECONDS seconds, played with the
// real Qt clock of the window and the logic, paused PAUSES times at random moments for random
// lengths (0.1 to 1.5 s), must end its time plus its pauses after it started.
//
//   pause_bench [SECONDS] [PAUSES] [SEED]   (default 20 s, 10 pauses, seed 1)
//
// Prints each pause and the error of the entry's end: the time from "Play" to the end, less
// the entry's time and the pauses as measured around the calls that made them.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "ui/qt/qt_platform.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace velquist;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoalMs = 100.0;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Pause {
    int atPlayMs; // when, in time played (not counting earlier pauses)
    int lengthMs; // how long it holds
};

std::vector<Pause> randomPauses(int seconds, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> at(200, seconds * 1000 - 200);
    std::uniform_int_distribution<int> length(100, 1500);
    std::vector<Pause> pauses;
    pauses.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        pauses.push_back({at(random), length(random)});
    }
    std::sort(pauses.begin(), pauses.end(),
              [](const Pause& a, const Pause& b) { return a.atPlayMs < b.atPlayMs; });
    return pauses;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    const int count = argc > 2 ? std::max(0, std::atoi(argv[2])) : 10;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1u;

    RecordingPlatform system;
    system.ordinaryFiles = {"/lists/a.spc"};
    system.fileContents["/lists/a.spl"] = {true,
                                           "a.spc," + std::string(seconds < 100 ? "0" : "") +
                                               std::string(seconds < 10 ? "0" : "") +
                                               std::to_string(seconds) + "\r\n",
                                           {}};
    system.startedPlayers = {{101, 7}};
    system.windowsByPlayer[101] = 1;
    QtPlatform platform(system, nullptr, {});
    MainForm form({system, platform});
    form.Form_Load();
    form.openList("/lists/a.spl");

    const std::vector<Pause> pauses = randomPauses(seconds, count, seed);
    std::size_t next = 0;
    double pausedMs = 0;
    Clock::time_point started;
    Clock::time_point pausedAt;
    QTimer steps;
    steps.setSingleShot(true);
    steps.setTimerType(Qt::PreciseTimer);

    // Schedules the next pause at its moment of play time, counted from the start plus the
    // pauses so far.
    const auto scheduleNext = [&] {
        if (next == pauses.size()) {
            return;
        }
        const double due = pauses[next].atPlayMs + pausedMs - msBetween(started, Clock::now());
        steps.start(std::max(0, static_cast<int>(due)));
    };
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (!form.state().clock.paused()) {
            pausedAt = Clock::now();
            form.pause();
            steps.start(pauses[next].lengthMs);
            return;
        }
        form.resume();
        const double held = msBetween(pausedAt, Clock::now());
        pausedMs += held;
        std::printf("pause %zu at %5d ms of play, %7.1f ms\n", next + 1, pauses[next].atPlayMs,
                    held);
        ++next;
        scheduleNext();
    });
    QObject::connect(&platform.playClock(), &QTimer::timeout, [&] {
        form.Timer1_Timer();
        if (!form.state().clock.on()) {
            const double error = msBetween(started, Clock::now()) - seconds * 1000.0 - pausedMs;
            std::printf("entry of %d s with %zu pauses (%.1f ms in all): ended %+.2f ms off its "
                        "time plus its pauses (goal: within %.0f ms)\n",
                        seconds, next, pausedMs, error, kGoalMs);
            QCoreApplication::exit(0);
        }
    });

    started = Clock::now();
    form.cmdPlay_Click();
    scheduleNext();
    return QCoreApplication::exec();
}
