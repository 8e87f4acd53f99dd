#include "playback/steering.h"

#include "playback/entry_ending.h"
#include "playback/play_clock.h"
#include "playback/play_command.h"

#include <cstdint>

namespace velquist {
namespace {

// The entry at `index` starts in place of the playing one, whatever became of its player.
void replacePlayingEntry(WorkingState& state, const Platform& platform, std::int64_t index) {
    endEntry(state, platform);
    state.txtSpcCount = index;
    cmdPlay_Click(state, platform);
}

} // namespace

void stopPlaying(WorkingState& state, const Platform& platform) {
    if (!state.clockOn) {
        return;
    }
    endEntry(state, platform);
    stopClock(state, platform);
    state.stopReason = StopReason::None;
}

void nextEntry(WorkingState& state, const Platform& platform) {
    if (state.clockOn) {
        endPlayingEntry(state, platform);
    }
}

bool canGoPrevious(const WorkingState& state) {
    return state.clockOn && state.txtSpcCount > 0;
}

void previousEntry(WorkingState& state, const Platform& platform) {
    if (canGoPrevious(state)) {
        replacePlayingEntry(state, platform, state.txtSpcCount - 1);
    }
}

void chooseEntry(WorkingState& state, const Platform& platform, std::int64_t index) {
    const auto count = static_cast<std::int64_t>(state.cmbSpc.count());
    if (index < 0 || index >= count || index > INT16_MAX) {
        return;
    }
    if (!state.clockOn) {
        state.txtSpcCount = index;
        state.cmbTime.currentText = state.cmbTime.item(index);
        state.cmbSpc.currentText = state.cmbSpc.item(index);
        return;
    }
    if (index != state.txtSpcCount) {
        replacePlayingEntry(state, platform, index);
    }
}

} // namespace velquist
