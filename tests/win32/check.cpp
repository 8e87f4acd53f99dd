/*
 * Counts the results behind the CHECK macros: record tallies each one and prints a failure under
 * the case name that setCase last set, show renders values for those messages, and finish prints
 * the totals and chooses the exit code.
 */
#include "check.h"

#include <cstdio>

namespace check {
namespace {

int passed = 0;
int failed = 0;
std::string currentCase;

} // namespace

void setCase(std::string name) {
    currentCase = std::move(name);
}

void record(bool ok, const char* expression, const char* file, int line,
            const std::string& detail) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAILED [%s] %s:%d: %s%s%s\n", currentCase.c_str(), file, line, expression,
                detail.empty() ? "" : ": ", detail.c_str());
    // Flushed at once, so a failure printed before a later crash still reaches the output.
    std::fflush(stdout);
}

std::string show(const std::string& text) {
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Quotes and backslashes are escaped too, so a"b shows as "a\x22b".
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    return shown + "\"";
}

std::string show(std::int64_t number) {
    return std::to_string(number);
}

int finish() {
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    // An empty run, with no check recorded, also exits with 1.
    return failed == 0 && passed > 0 ? 0 : 1;
}

} // namespace check
