// How closely the play clock keeps to whole seconds, with the real Qt timer of the window.
//
//   clock_bench [TICKS]   (default 120; each tick is a real second, and the bench runs twice
//                          through that many ticks)
//
// First the clock runs on for TICKS ticks: the error of each tick is its time since the
// start minus its number of seconds. Then the program's own use of it: entries of several
// lengths, each started by switching the clock on again at the tick that ended the previous
// one; the error of each entry's end is measured from that entry's start.

#include "platform/fake/recording_platform.h"
#include "ui/qt/qt_platform.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace velquist;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoalMs = 50.0;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void runOn(QtPlatform& platform, int ticks) {
    const Clock::time_point start = Clock::now();
    int tick = 0;
    double worst = 0;
    double last = 0;
    const auto connection = QObject::connect(&platform.playClock(), &QTimer::timeout, [&] {
        ++tick;
        last = millisecondsSince(start) - tick * 1000.0;
        worst = std::max(worst, std::abs(last));
        if (tick == ticks) {
            platform.setClockRunning(false);
            QCoreApplication::exit(0);
        }
    });
    platform.setClockRunning(true);
    QCoreApplication::exec();
    QObject::disconnect(connection);
    std::printf("running on: %d ticks, error at the last tick %+.2f ms, largest |error| %.2f ms "
                "(goal: within %.0f ms)\n",
                ticks, last, worst, kGoalMs);
}

// Entry lengths in seconds, taken in turn until they add up to `ticks`.
std::vector<int> entryLengths(int ticks) {
    static constexpr int kPattern[] = {10, 20, 30, 60};
    std::vector<int> lengths;
    int left = ticks;
    for (std::size_t i = 0; left > 0; ++i) {
        const int length = std::min(kPattern[i % std::size(kPattern)], left);
        lengths.push_back(length);
        left -= length;
    }
    return lengths;
}

void runEntries(QtPlatform& platform, int ticks) {
    const std::vector<int> lengths = entryLengths(ticks);
    std::size_t entry = 0;
    int tick = 0;
    Clock::time_point entryStart = Clock::now();
    double worst = 0;
    std::printf("entries restarted at each end:");
    const auto connection = QObject::connect(&platform.playClock(), &QTimer::timeout, [&] {
        if (++tick < lengths[entry]) {
            return;
        }
        const double error = millisecondsSince(entryStart) - lengths[entry] * 1000.0;
        worst = std::max(worst, std::abs(error));
        std::printf(" %ds %+.2fms", lengths[entry], error);
        std::fflush(stdout);
        if (++entry == lengths.size()) {
            platform.setClockRunning(false);
            QCoreApplication::exit(0);
            return;
        }
        // As the Play command does when it starts the next entry.
        tick = 0;
        entryStart = Clock::now();
        platform.setClockRunning(true);
    });
    entryStart = Clock::now();
    platform.setClockRunning(true);
    QCoreApplication::exec();
    QObject::disconnect(connection);
    std::printf("\n  largest |error| at an entry's end %.2f ms (goal: within %.0f ms)\n", worst,
                kGoalMs);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    RecordingPlatform system;
    QtPlatform platform(system, nullptr, {});
    runOn(platform, ticks);
    runEntries(platform, ticks);
    return 0;
}
