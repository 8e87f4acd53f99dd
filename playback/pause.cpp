#include "playback/pause.h"

#include "playback/end_fade.h"

#include <utility>

namespace velquist {
namespace {

void holdCount(WorkingState& state, const Platform& platform) {
    state.paused = true;
    state.pausedIntoSecondMs = platform.window.holdClock();
    holdEndFade(state, platform);
}

void releaseCount(WorkingState& state, const Platform& platform) {
    state.paused = false;
    platform.window.releaseClock();
    followEndFade(state, platform, state.pausedIntoSecondMs);
}

} // namespace

void pausePlaying(WorkingState& state, const Platform& platform) {
    if (!state.clockOn || state.paused) {
        return;
    }
    holdCount(state, platform);
    state.playerPause = platform.players.pausePlayer(state.player);
}

void resumePlaying(WorkingState& state, const Platform& platform) {
    if (!state.paused) {
        return;
    }
    const PlayerPause how = std::exchange(state.playerPause, PlayerPause::None);
    if (how != PlayerPause::None) {
        platform.players.resumePlayer(state.player, how);
    }
    releaseCount(state, platform);
}

void followPlayerPause(WorkingState& state, const Platform& platform) {
    if (!state.clockOn || state.paused) {
        return;
    }
    holdCount(state, platform);
    state.playerPause = PlayerPause::Control;
}

void followPlayerResume(WorkingState& state, const Platform& platform) {
    if (!state.paused) {
        return;
    }
    state.playerPause = PlayerPause::None;
    releaseCount(state, platform);
}

void endPause(WorkingState& state, const Platform& platform) {
    if (!state.paused) {
        return;
    }
    if (state.playerPause == PlayerPause::Suspended) {
        platform.players.resumePlayer(state.player, PlayerPause::Suspended);
    }
    state.playerPause = PlayerPause::None;
    state.paused = false;
    platform.window.releaseClock();
}

} // namespace velquist
