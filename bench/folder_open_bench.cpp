// Opening a folder of SPC files as entries, with the system's real files: how long the window
// is held (the open runs on its thread, so that is its longest pause), and its share per file.
//
//   folder_open_bench [FILES] [RUNS]   (default 2,000 files of 66,048 bytes, 5 runs)
//
// The files are written to a fresh folder under TMPDIR first, so they are in the system's
// cache, as a folder that was just copied or browsed is.

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace velquist;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoalMs = 250.0; // a pause people notice, for a request this large

// A whole SPC file (header and sound image) whose text tag gives `seconds` and a 2 s fade.
std::string spcFile(int seconds) {
    std::string bytes(0x10200, '\0');
    bytes.replace(0, 33, "SNES-SPC700 Sound File Data v0.30");
    bytes[0x21] = 26;
    bytes[0x22] = 26;
    bytes[0x23] = 26;
    bytes[0x24] = 30;
    std::string text = std::to_string(seconds % 1000);
    text.insert(0, 3 - text.size(), '0');
    bytes.replace(0xA9, 3, text);
    bytes.replace(0xAC, 5, "02000");
    return bytes;
}

} // namespace

int main(int argc, char* argv[]) {
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder =
        fs::path(tmp != nullptr ? tmp : "/tmp") /
        ("velquist-folder-bench-" + std::to_string(static_cast<long long>(getpid())));
    fs::create_directories(folder);
    for (int i = 1; i <= files; ++i) {
        std::ofstream(folder / ("track " + std::to_string(i) + ".spc"), std::ios::binary)
            << spcFile(60 + i);
    }

    const std::unique_ptr<System> system = makeNativeSystem();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        RecordingPlatform window;
        MainForm form({*system, window});
        form.Form_Load();
        const Clock::time_point start = Clock::now();
        form.openPaths({folder.string()});
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (form.state().cmbSpc.count() != static_cast<std::size_t>(files) ||
            !window.messages.empty()) {
            std::fprintf(stderr, "the folder did not open whole: %zu entries\n",
                         form.state().cmbSpc.count());
            fs::remove_all(folder);
            return 1;
        }
    }
    fs::remove_all(folder);
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("folder of %d SPC files opened %d times: median %.1f ms (%.3f ms a file), longest "
                "%.1f ms: the window's longest pause (goal: under %.0f ms)\n",
                files, runs, median, median / files, times.back(), kGoalMs);
    return 0;
}
