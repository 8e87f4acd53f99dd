#pragma once

// A minimal check library for the Windows test programs (the backend, the window, the entry
// boxes and the hand-overs), as Debian builds no GoogleTest for MinGW. A failed check prints
// where it failed and the test goes on; finish() prints "N passed, N failed" as the last line
// and gives the program's exit code: nonzero when a check failed or none ran.

#include <cstdint>
#include <string>

namespace check {

// Names the case that the following checks belong to, for the failure messages.
void setCase(std::string name);

void record(bool ok, const char* expression, const char* file, int line,
            const std::string& detail = {});

// Shows a value in a failure message, with bytes outside printable ASCII as \xNN.
std::string show(const std::string& text);
std::string show(std::int64_t number);

template <typename A, typename B>
void recordEqual(const A& actual, const B& expected, const char* expression, const char* file,
                 int line) {
    const bool ok = actual == expected;
    record(ok, expression, file, line,
           ok ? std::string() : "got " + show(actual) + ", expected " + show(expected));
}

int finish();

} // namespace check

#define CHECK(condition)                                                                           \
    ::check::record(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected)                                                                 \
    ::check::recordEqual((actual), (expected), #actual " == " #expected, __FILE__, __LINE__)
