/*
 * Tracks paused players by process number and start time. Each map entry owns the SuspendedThreads
 * for its player, and removing the entry is what lets that player run again.
 */
#include "platform/win32/player_suspension.h"

namespace velquist::win32 {

PlayerPause SuspendedPlayers::pause(const PlayerIdentity& launched, const HeldPlayers& held) {
    if (held.process(launched) == nullptr) {
        return PlayerPause::None;
    }
    const auto [entry, made] = suspended_.try_emplace(keyOf(launched));
    // A failed suspend drops only an entry this call just created. An entry from an earlier pause
    // stays, and Suspended is still returned.
    if (!entry->second.suspend(static_cast<DWORD>(launched.process), launched.startTime) && made) {
        suspended_.erase(entry);
        return PlayerPause::None;
    }
    return PlayerPause::Suspended;
}

void SuspendedPlayers::resume(const PlayerIdentity& launched, PlayerPause how) {
    if (how == PlayerPause::Suspended) {
        suspended_.erase(keyOf(launched));
    }
}

void SuspendedPlayers::release(const PlayerIdentity& player) {
    suspended_.erase(keyOf(player));
}

} // namespace velquist::win32
