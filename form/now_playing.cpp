#include "form/now_playing.h"

#include <cstdint>
#include <string_view>

namespace velquist {
namespace {

// A time box text of digits alone ("120", "090") as seconds; the clock compares texts, so a
// text with anything else in it is never reached and gives no length.
std::optional<std::int64_t> secondsOf(std::string_view text) {
    constexpr std::int64_t kLongest = std::int64_t{1} << 40; // far past any list's time
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || seconds > kLongest) {
            return std::nullopt;
        }
        seconds = seconds * 10 + (c - '0');
    }
    return seconds;
}

} // namespace

NowPlaying nowPlaying(const WorkingState& state) {
    NowPlaying now;
    // The entry index is a 16-bit signed number.
    now.entry = static_cast<std::int16_t>(state.txtSpcCount);
    if (!state.clockOn) {
        return now;
    }
    now.playing = true;
    now.name = std::string(state.cmbSpc.item(now.entry));
    now.path = state.startedFile;
    now.position = state.txtSpcTimer;
    now.length = secondsOf(state.cmbTime.currentText);
    return now;
}

} // namespace velquist
