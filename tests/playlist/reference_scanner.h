#pragma once

// A second, deliberately literal playlist scanner that the tests and the fuzz target hold the
// real one against. It does every step the slow way: its fields are texts, txtLoad is copied
// out of txtSpc on every pass, each number is read from its text and written back at every
// use, and the failure is the run-time error of the text function that gets an invalid
// length. It is quadratic in the text and keeps no capacity limit on its lists.

#include <cstddef>
#include <string>
#include <vector>

namespace velquist::reference {

// The scanner's four working fields, as the texts they hold.
struct ScannerFields {
    std::u32string txtLoad;
    std::string txtTotal = "1";
    std::string txtCount = "1";
    std::string txtTimeCount = "5";
};

// What one call of the scanner did.
struct ScanOutcome {
    std::vector<std::u32string> names; // appended to the name list, in order
    std::vector<std::u32string> times; // appended to the time list, in order
    bool failed = false;
    // 1-based position of the comma the scan failed at (the length of txtLoad then).
    std::size_t failingComma = 0;
    std::size_t passes = 0; // passes begun, the failing one included
};

// Runs the scanner once over `txtSpc`, continuing from `fields` and leaving them as the scan
// left them (also when it failed).
ScanOutcome scan(const std::u32string& txtSpc, ScannerFields& fields);

} // namespace velquist::reference
