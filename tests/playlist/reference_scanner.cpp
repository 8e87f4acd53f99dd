#include "tests/playlist/reference_scanner.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace velquist::reference {
namespace {

// The run-time error of a text function given a negative length: it ends the scan.
struct InvalidLength {};

// ---- The number fields: read from their text and written back at every use ----------------

double readNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        // The scanner writes only numbers into its fields; anything else is a broken test.
        throw std::invalid_argument("number field holds \"" + text + "\"");
    }
    return value;
}

// Plain decimal text of a whole number: no sign, no leading zeros, no separators.
std::string writeNumber(double value) {
    char buffer[64];
    const auto [stop, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    if (error != std::errc()) {
        throw std::logic_error("number too long to write");
    }
    return std::string(buffer, stop);
}

std::string increment(const std::string& field) {
    return writeNumber(readNumber(field) + 1);
}

std::string decrement(const std::string& field) {
    return writeNumber(readNumber(field) - 1);
}

// A field used as a character count is read as a 32-bit signed integer.
long long readCharacterCount(const std::string& field) {
    const double value = readNumber(field);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("character count out of range: " + field);
    }
    return static_cast<long long>(value);
}

// ---- The text functions: whole text when asked for more, an error when asked for less than 0

long long lengthOf(const std::u32string& text) {
    return static_cast<long long>(text.size());
}

std::u32string firstChars(const std::u32string& text, long long count) {
    if (count < 0) {
        throw InvalidLength{};
    }
    return text.substr(0, static_cast<std::size_t>(std::min(count, lengthOf(text))));
}

std::u32string lastChars(const std::u32string& text, long long count) {
    if (count < 0) {
        throw InvalidLength{};
    }
    const long long kept = std::min(count, lengthOf(text));
    return text.substr(static_cast<std::size_t>(lengthOf(text) - kept));
}

// ---- One pass ----------------------------------------------------------------------------

void runPass(const std::u32string& txtSpc, ScannerFields& fields, ScanOutcome& outcome) {
    // Take the first txtTotal characters, then count the one taken.
    fields.txtLoad = firstChars(txtSpc, readCharacterCount(fields.txtTotal));
    fields.txtCount = increment(fields.txtCount);
    fields.txtTotal = increment(fields.txtTotal);

    // The countdown after a comma: the time is taken five passes after it.
    const double countdown = readNumber(fields.txtTimeCount);
    if (countdown == 4 || countdown == 3 || countdown == 2 || countdown == 1) {
        fields.txtTimeCount = decrement(fields.txtTimeCount);
    } else if (countdown == 0) {
        outcome.times.push_back(firstChars(lastChars(fields.txtLoad, 5), 3));
        fields.txtTimeCount = "5";
    }

    // A comma ends a name: what stands between the five characters after the previous
    // comma and this one.
    if (lastChars(fields.txtLoad, 1) == U",") {
        std::u32string tail = lastChars(fields.txtLoad, readCharacterCount(fields.txtCount));
        tail = firstChars(tail, lengthOf(tail) - 1);
        tail = lastChars(tail, lengthOf(tail) - 5); // fails when tail is shorter than 5
        outcome.names.push_back(tail);
        fields.txtTimeCount = "4";
        fields.txtCount = "0";
    }
}

} // namespace

ScanOutcome scan(const std::u32string& txtSpc, ScannerFields& fields) {
    ScanOutcome outcome;
    try {
        do {
            ++outcome.passes;
            runPass(txtSpc, fields, outcome);
        } while (fields.txtLoad.size() != txtSpc.size());
    } catch (const InvalidLength&) {
        outcome.failed = true;
        outcome.failingComma = fields.txtLoad.size();
    }
    return outcome;
}

} // namespace velquist::reference
