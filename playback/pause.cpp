#include "playback/pause.h"

#include "playback/end_fade.h"

#include <cstdint>

namespace velquist {
namespace {

// Holds the clock, the count and the end fade where they stand, its player paused `how` as
// far as is known yet. The clock is held first: whatever arrives while the player is asked to
// pause finds the entry paused already.
void holdCount(WorkingState& state, const Platform& platform, PlayerPause how) {
    state.clock.hold(platform.window.holdClock(), how);
    holdEndFade(state, platform);
}

// The count goes on from `intoSecondMs` into its second, where it was held.
void releaseCount(WorkingState& state, const Platform& platform, std::uint32_t intoSecondMs) {
    state.clock.release();
    platform.window.releaseClock();
    followEndFade(state, platform, intoSecondMs);
}

} // namespace

void pausePlaying(WorkingState& state, const Platform& platform) {
    if (!state.clock.running()) {
        return;
    }
    holdCount(state, platform, PlayerPause::None);
    state.clock.setHeldPlayer(platform.players.pausePlayer(state.player));
}

void resumePlaying(WorkingState& state, const Platform& platform) {
    if (!state.clock.paused()) {
        return;
    }
    const std::uint32_t intoSecondMs = state.clock.heldIntoSecondMs();
    const PlayerPause how = state.clock.heldPlayer();
    // Whatever arrives while the player is asked to play again finds nothing left to resume.
    state.clock.setHeldPlayer(PlayerPause::None);
    if (how != PlayerPause::None) {
        platform.players.resumePlayer(state.player, how);
    }
    releaseCount(state, platform, intoSecondMs);
}

void followPlayerPause(WorkingState& state, const Platform& platform) {
    if (!state.clock.running()) {
        return;
    }
    holdCount(state, platform, PlayerPause::Control);
}

void followPlayerResume(WorkingState& state, const Platform& platform) {
    if (!state.clock.paused()) {
        return;
    }
    releaseCount(state, platform, state.clock.heldIntoSecondMs());
}

void endPause(WorkingState& state, const Platform& platform) {
    if (!state.clock.paused()) {
        return;
    }
    if (state.clock.heldPlayer() == PlayerPause::Suspended) {
        platform.players.resumePlayer(state.player, PlayerPause::Suspended);
    }
    state.clock.release();
    platform.window.releaseClock();
}

} // namespace velquist
