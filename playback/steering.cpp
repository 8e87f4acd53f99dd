#include "playback/steering.h"

#include "playback/entry_ending.h"
#include "playback/play_clock.h"
#include "playback/play_command.h"

#include <cstdint>

namespace velquist {
namespace {

// The entry at `index` starts in place of the playing one, whatever became of its player;
// one that cannot be played is passed over in `direction`.
void replacePlayingEntry(WorkingState& state, const Platform& platform, std::int64_t index,
                         Direction direction) {
    endEntry(state, platform, Telling::MessageBox);
    playFrom(state, platform, index, direction);
}

} // namespace

void stopPlaying(WorkingState& state, const Platform& platform) {
    if (!state.clock.on()) {
        return;
    }
    endEntry(state, platform, Telling::MessageBox);
    stopClock(state, platform);
    state.stopReason = StopReason::None;
}

void endPlayingAtExit(WorkingState& state, const Platform& platform) {
    if (!state.clock.on()) {
        return;
    }
    // The window is going: nobody is left to answer a message box.
    endEntry(state, platform, Telling::Note);
    stopClock(state, platform);
    state.stopReason = StopReason::None;
}

void nextEntry(WorkingState& state, const Platform& platform) {
    if (state.clock.on()) {
        endPlayingEntry(state, platform, Telling::MessageBox);
    }
}

bool canGoPrevious(const WorkingState& state) {
    return state.clock.on() && state.txtSpcCount > 0;
}

void previousEntry(WorkingState& state, const Platform& platform) {
    if (canGoPrevious(state)) {
        replacePlayingEntry(state, platform, state.txtSpcCount - 1, Direction::Backward);
    }
}

void chooseEntry(WorkingState& state, const Platform& platform, std::int64_t index) {
    const auto count = static_cast<std::int64_t>(state.cmbSpc.count());
    if (index < 0 || index >= count || index > INT16_MAX) {
        return;
    }
    if (!state.clock.on()) {
        state.txtSpcCount = index;
        state.cmbTime.currentText = state.cmbTime.item(index);
        state.cmbSpc.currentText = state.cmbSpc.item(index);
        // The chosen entry is the one Play starts, also after the list has ended.
        state.stopReason = StopReason::None;
        return;
    }
    if (index != state.txtSpcCount) {
        replacePlayingEntry(state, platform, index, Direction::Forward);
    }
}

} // namespace velquist
