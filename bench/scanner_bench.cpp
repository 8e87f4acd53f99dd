// The playlist scanner beside a plain line splitter on the same well-formed lists of 1,000,
// 8,000 and 32,767 entries. Both produce the same output (names and times as UTF-8 texts
// appended to lists), so the ratio of their times per character shows what the scanner's
// pass-by-pass way of reading costs. A summary table at the end gives, for each size, both
// times per character and their ratio, and how the scanner's time per character grows
// from the smallest list to the largest.

#include "core/utf8.h"
#include "core/working_state.h"
#include "playlist/scanner.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velquist::WorkingState;

constexpr std::int64_t kSizes[] = {1000, 8000, 32767};
constexpr const char* kPerChar = "time_per_char";

// "xxxxx" and `entries` lines such as "Crystal Tower - 07 Boss Battle.spc,245" CR LF.
std::u32string makeListText(std::int64_t entries) {
    static constexpr std::array<std::string_view, 8> kGames = {
        "Some Game",     "Crystal Tower",  "Sky Runner II",   "Lost Kingdom",
        "Mecha Pilot X", "Forest Of Mana", "Star Racer 64th", "Dragon Coast"};
    static constexpr std::array<std::string_view, 8> kTracks = {
        "Title Theme", "Overworld", "Town",       "Boss Battle",
        "Dungeon",     "Ending",    "Staff Roll", "Underwater Cave"};
    std::string text = "xxxxx";
    std::uint32_t random = 12345;
    for (std::int64_t i = 0; i < entries; ++i) {
        random = random * 1664525u + 1013904223u;
        const auto track = static_cast<std::size_t>(i % 64);
        char number[4];
        std::snprintf(number, sizeof number, "%02zu", track + 1);
        text += kGames[static_cast<std::size_t>(i / 64) % kGames.size()];
        text += " - ";
        text += number;
        text += " ";
        text += kTracks[(track + random / 65536) % kTracks.size()];
        text += ".spc,";
        text += std::to_string(120 + random % 880); // 120 to 999
        text += "\r\n";
    }
    return *velquist::decodeUtf8(text);
}

const std::u32string& listText(std::int64_t entries) {
    static std::map<std::int64_t, std::u32string> texts;
    auto found = texts.find(entries);
    if (found == texts.end()) {
        found = texts.emplace(entries, makeListText(entries)).first;
    }
    return found->second;
}

struct SplitLists {
    std::vector<std::string> names;
    std::vector<std::string> times;
};

// The straightforward reading of a well-formed list: each line split at its comma.
void splitLines(std::u32string_view text, SplitLists& out) {
    text.remove_prefix(5); // "xxxxx"
    while (!text.empty()) {
        std::size_t end = text.find(U'\n');
        std::u32string_view line = text.substr(0, end);
        text.remove_prefix(end == std::u32string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == U'\r') {
            line.remove_suffix(1);
        }
        const std::size_t comma = line.find(U',');
        if (comma != std::u32string_view::npos) {
            out.names.push_back(velquist::toUtf8(line.substr(0, comma)));
            out.times.push_back(velquist::toUtf8(line.substr(comma + 1, 3)));
        }
    }
}

void setPerCharCounter(benchmark::State& state, std::size_t characters) {
    state.counters[kPerChar] = benchmark::Counter(static_cast<double>(characters),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_Scanner(benchmark::State& state) {
    const std::u32string& text = listText(state.range(0));
    std::optional<WorkingState> working;
    for ([[maybe_unused]] auto _ : state) {
        // A fresh, loaded window per scan; making it (and freeing the last one) is not timed.
        state.PauseTiming();
        working.emplace();
        velquist::Form_Load(*working);
        working->txtSpc = text;
        state.ResumeTiming();

        const velquist::ScanResult result = velquist::Command1_Click(*working);
        benchmark::DoNotOptimize(result);
    }
    if (working->cmbSpc.count() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the scanner did not find every entry");
    }
    setPerCharCounter(state, text.size());
}

void BM_LineSplitter(benchmark::State& state) {
    const std::u32string& text = listText(state.range(0));
    std::optional<SplitLists> lists;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        lists.emplace();
        state.ResumeTiming();

        splitLines(text, *lists);
        benchmark::ClobberMemory();
    }
    if (lists->names.size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the splitter did not find every entry");
    }
    setPerCharCounter(state, text.size());
}

void listSizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t size : kSizes) {
        benchmark->Arg(size);
    }
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Scanner)->Apply(listSizes);
BENCHMARK(BM_LineSplitter)->Apply(listSizes);

// The console report, then a table of times per character and the goals they are held to.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Plain text without colours: the figures usually end up in a log.
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find(kPerChar);
            if (run.error_occurred || counter == run.counters.end()) {
                continue;
            }
            // With repetitions, the median stands for the size; otherwise the one run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            const std::int64_t size = std::stoll(run.run_name.args);
            auto& row = perChar_[size];
            (run.run_name.function_name == "BM_Scanner" ? row.scanner : row.splitter) =
                counter->second.value * 1e9;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        char line[160];
        std::snprintf(line, sizeof line, "\n%8s  %16s  %16s  %16s\n", "entries", "scanner ns/char",
                      "splitter ns/char", "scanner/splitter");
        out << line;
        for (const auto& [size, row] : perChar_) {
            if (row.scanner == 0 || row.splitter == 0) {
                continue; // one of the two was filtered out
            }
            const double ratio = row.scanner / row.splitter;
            std::snprintf(line, sizeof line, "%8lld  %16.3f  %16.3f  %16.2f%s\n",
                          static_cast<long long>(size), row.scanner, row.splitter, ratio,
                          ratio <= 3.0 ? "  (goal <= 3)" : "  (goal <= 3 missed)");
            out << line;
        }
        const auto smallest = perChar_.find(kSizes[0]);
        const auto largest = perChar_.find(kSizes[std::size(kSizes) - 1]);
        if (smallest != perChar_.end() && largest != perChar_.end() &&
            smallest->second.scanner > 0) {
            const double growth = largest->second.scanner / smallest->second.scanner;
            std::snprintf(
                line, sizeof line, "scanner ns/char at %lld entries / at %lld entries: %.2f%s\n",
                static_cast<long long>(largest->first), static_cast<long long>(smallest->first),
                growth, growth <= 1.5 ? "  (goal <= 1.5)" : "  (goal <= 1.5 missed)");
            out << line;
        }
    }

private:
    struct Row {
        double scanner = 0;
        double splitter = 0;
    };
    std::map<std::int64_t, Row> perChar_;
};

} // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the process, so that each iteration reuses what the last one
    // freed: the figures then measure scanning and splitting, not the kernel mapping fresh
    // pages for every large list (which costs both sides alike, and varies from machine to
    // machine far more than the scanning does).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
