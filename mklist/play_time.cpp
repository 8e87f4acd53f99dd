#include "mklist/play_time.h"

namespace velquist::mklist {

PlayTime playTime(std::optional<long long> lengthMs, int addSeconds, int defaultSeconds) {
    PlayTime time;
    // A tag that gives no length, or a length of nothing, leaves the default: an entry of 0
    // seconds would never end.
    const bool fromTag = lengthMs.has_value() && *lengthMs > 0;
    const long long base = fromTag ? (*lengthMs + 999) / 1000 : defaultSeconds;
    time.wanted = base + addSeconds;
    time.capped = time.wanted > kLongestTime;
    time.seconds = time.capped ? kLongestTime : static_cast<int>(time.wanted);
    return time;
}

} // namespace velquist::mklist
