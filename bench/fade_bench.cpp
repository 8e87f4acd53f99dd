// The end fade on Linux: how close its steps keep to their times, and what it costs.
//
//   fade_bench [SECONDS]   (default 5: the fade's length; the bench takes about twice that)
//   VELQUIST_TEST_SOUND_SERVER=pipewire fade_bench   (through PipeWire's PulseAudio server)
//
// The bench starts a private PulseAudio and a stand-in player (pacat writing silence), then
// fades the player's stream as the program does: called once a second from the second before
// the fade begins until silence, then ended as for a player asked to close. Figures: the
// lateness of each step (from the time it was due until its volumes had been sent), and the
// program's CPU time over the fade, and over as long again once it is over.

#include "platform/linux/process/process_tree.h"
#include "platform/linux/sound/pulse_fader.h"
#include "tests/platform/pulse_test_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace velquist;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr double kLatenessGoalMs = 10.0;
constexpr double kCpuGoalPercent = 2.0;

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    test::PulseTestServer server;
    if (!server.running()) {
        std::fprintf(stderr, "pulseaudio did not start:\n%s\n", server.log().c_str());
        return 1;
    }
    test::ChildCommand player("pacat --playback --client-name=fade-bench /dev/zero");
    test::PulseProbe probe(server.address());
    if (!probe.streamOf(player.pid(), 5000)) {
        std::fprintf(stderr, "the stand-in player has no stream\n");
        return 1;
    }
    const PlayerIdentity launched = linux_backend::identifyProcess(player.pid());

    std::mutex mutex;
    std::vector<double> lateness;
    linux_backend::PulseFader fader;
    fader.observeSteps([&](Clock::time_point due, Clock::time_point done) {
        const std::lock_guard lock(mutex);
        lateness.push_back(millisecondsBetween(due, done));
    });

    const std::uint32_t lengthMs = static_cast<std::uint32_t>(seconds) * 1000;
    const Clock::time_point start = Clock::now();
    const double cpuBefore = cpuMilliseconds();
    // The play clock's calls: from a second before the fade until its silence.
    for (int tick = 0; tick <= seconds + 1; ++tick) {
        std::this_thread::sleep_until(start + std::chrono::seconds(tick));
        const auto toSilence = static_cast<std::uint32_t>((seconds + 1 - tick) * 1000);
        if (toSilence == 0) {
            break;
        }
        fader.fade(launched, SoundFade{lengthMs, toSilence});
    }
    const double fadeMs = millisecondsBetween(start, Clock::now());
    const double fadeCpu = cpuMilliseconds() - cpuBefore;
    fader.restore(launched, SoundRestore::AfterClose);
    player.end();

    // Once over: the connection ends and nothing runs.
    std::this_thread::sleep_for(3s);
    const double idleBefore = cpuMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(fadeMs)));
    const double idleCpu = cpuMilliseconds() - idleBefore;

    const std::lock_guard lock(mutex);
    if (lateness.empty()) {
        std::fprintf(stderr, "no step was taken\n");
        return 1;
    }
    double sum = 0;
    for (const double late : lateness) {
        sum += late;
    }
    const double mean = sum / static_cast<double>(lateness.size());
    const double worst = *std::max_element(lateness.begin(), lateness.end());
    std::printf("fade of %d s: %zu steps, lateness mean %.2f ms, max %.2f ms "
                "(goal: within %.0f ms on average)\n",
                seconds, lateness.size(), mean, worst, kLatenessGoalMs);
    std::printf("CPU during the fade: %.1f ms over %.0f ms = %.2f%% of one core "
                "(goal: under %.0f%%)\n",
                fadeCpu, fadeMs, 100.0 * fadeCpu / fadeMs, kCpuGoalPercent);
    std::printf("CPU once it is over: %.1f ms over %.0f ms (goal: none)\n", idleCpu, fadeMs);
    return 0;
}
