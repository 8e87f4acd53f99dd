#include "playback/end_fade.h"

#include "core/spc_tag.h"
#include "playback/time_match.h"

#include <algorithm>
#include <optional>

namespace velquist {
namespace {

// The fade for the entry as its time box now reads, `elapsed` seconds and `intoSecondMs`
// milliseconds into it: nothing when it never ends, has passed its time, or is too short to
// fade. A fade longer than the entry's time less one second is shortened to that, so that
// every entry is heard at full volume for its first second.
std::optional<SoundFade> fadeNow(const WorkingState& state, std::int64_t elapsed,
                                 std::uint32_t intoSecondMs) {
    const std::optional<std::int64_t> seconds = entrySeconds(state.cmbTime.currentText);
    if (!seconds || *seconds <= elapsed) {
        return std::nullopt;
    }
    const std::int64_t longest = (*seconds - 1) * 1000;
    const auto length = static_cast<std::uint32_t>(
        std::min<std::int64_t>(state.fadeLengthMs, std::max<std::int64_t>(longest, 0)));
    const std::int64_t toSilence = (*seconds - elapsed) * 1000 - intoSecondMs;
    // Begun, or beginning before the next tick; the next tick comes back otherwise.
    if (length == 0 || toSilence - length > 1000 - std::int64_t{intoSecondMs}) {
        return std::nullopt;
    }
    return SoundFade{length, static_cast<std::uint32_t>(toSilence)};
}

} // namespace

void takeEntryFade(WorkingState& state, const Platform& platform, const std::string& path) {
    state.fadeLengthMs = 0;
    if (!state.endFades || !state.player.followable()) {
        return;
    }
    // Only the part of the file its tags can occupy: an entry's file may be of any size.
    const FileContents file = platform.files.readFileStart(path, kSpcTagBytes);
    if (file.ok) {
        state.fadeLengthMs = spcFadeLength(file.bytes).value_or(0);
    }
}

void followEndFade(WorkingState& state, const Platform& platform, std::uint32_t intoSecondMs) {
    if (state.fadeLengthMs == 0) {
        return;
    }
    const std::optional<SoundFade> fade = fadeNow(state, state.txtSpcTimer, intoSecondMs);
    if (!fade) {
        endEndFade(state, platform, SoundRestore::AtOnce);
        return;
    }
    platform.sound.fade(state.player, *fade);
    state.fading = true;
}

void holdEndFade(WorkingState& state, const Platform& platform) {
    if (state.fading) {
        platform.sound.hold(state.player);
    }
}

void endEndFade(WorkingState& state, const Platform& platform, SoundRestore when) {
    if (!state.fading) {
        return;
    }
    platform.sound.restore(state.player, when);
    state.fading = false;
}

} // namespace velquist
