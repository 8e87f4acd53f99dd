#pragma once

// The players paused on Windows by suspending their processes' threads, and let go again.

#include "platform/platform_types.h"
#include "platform/win32/held_players.h"
#include "platform/win32/thread_suspension.h"

#include <cstdint>
#include <map>
#include <tuple>

namespace velquist::win32 {

// Windows players offer the desktop no control to pause them: a player this program started
// (and still holds) is paused by suspending its threads and those of the processes it
// started. Whatever is still suspended is resumed when this goes.
class SuspendedPlayers {
public:
    // Suspends the player that `launched` started while `held` holds its process: Suspended
    // when a thread is held, None otherwise (it plays on while the count holds).
    PlayerPause pause(const PlayerIdentity& launched, const HeldPlayers& held);

    // Resumes exactly the threads the pause suspended.
    void resume(const PlayerIdentity& launched, PlayerPause how);

    // Resumes whatever is held for `player`: nothing is ever left suspended.
    void release(const PlayerIdentity& player);

private:
    using PlayerKey = std::tuple<std::uint64_t, std::uint64_t>;
    static PlayerKey keyOf(const PlayerIdentity& player) {
        return {player.process, player.startTime};
    }

    // The paused players' suspended threads, resumed as each is erased.
    std::map<PlayerKey, SuspendedThreads> suspended_;
};

} // namespace velquist::win32
