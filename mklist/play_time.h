#pragma once

#include <optional>

namespace velquist::mklist {

// The longest time a list can hold: three digits.
constexpr int kLongestTime = 999;

// How long an entry plays, in whole seconds.
struct PlayTime {
    int seconds = 0;      // what the list says: 1 to 999
    long long wanted = 0; // the length asked for before the cap (may pass 999)
    bool capped = false;  // `wanted` was past 999, so `seconds` is 999
};

// The time of a file whose tag gives `lengthMs` milliseconds (nothing, or a length of 0 or
// less, when it gives none): the length rounded up to whole seconds, plus `addSeconds`; for a
// file without a length, `defaultSeconds` plus `addSeconds`. Past 999 seconds it is 999.
PlayTime playTime(std::optional<long long> lengthMs, int addSeconds, int defaultSeconds);

} // namespace velquist::mklist
