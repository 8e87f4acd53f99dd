#include "playback/play_clock.h"

#include "playback/end_fade.h"
#include "playback/entry_ending.h"
#include "playback/play_command.h"
#include "playback/time_match.h"

namespace velquist {

void Timer1_Timer(WorkingState& state, const Platform& platform) {
    // A tick already on its way when the clock was held counts nothing.
    if (state.clock.paused()) {
        return;
    }
    ++state.txtSpcTimer;
    if (timeReached(state.cmbTime.currentText, state.txtSpcTimer)) {
        // The list goes on by itself: nothing stops it to ask the listener.
        endPlayingEntry(state, platform, Telling::Note);
    } else {
        followEndFade(state, platform);
    }
}

void endPlayingEntry(WorkingState& state, const Platform& platform, Telling telling) {
    // A player that was started and followed, but is gone before the entry's time (it ended
    // the file by itself, or was closed by hand), does not stop the list: the next entry
    // starts as if it had been closed. Only an entry that never had a player to follow, and
    // whose title no window carries, stops the list there.
    const bool hadPlayer = state.player.followable();
    const Ending ending = endEntry(state, platform, telling);
    if (ending == Ending::Gone && !hadPlayer) {
        stopClock(state, platform);
        state.stopReason = StopReason::NoPlayer;
        return;
    }

    const auto lastIndex = static_cast<std::int64_t>(state.cmbSpc.count()) - 1;
    if (state.txtSpcCount >= lastIndex) {
        stopClock(state, platform);
        state.stopReason = StopReason::ListEnded;
        return;
    }
    playFrom(state, platform, state.txtSpcCount + 1, Direction::Forward);
}

} // namespace velquist
