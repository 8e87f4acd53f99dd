/*
 * Maps process numbers to the handles the shell gave and owns each handle. A handle is closed on
 * release, on a duplicate hold, or by the destructor. A handle counts as the player's only while
 * its process's creation time matches the identity's.
 */
#include "platform/win32/held_players.h"

#include "platform/win32/process_windows.h"

#include <cstdint>

namespace velquist::win32 {

HeldPlayers::~HeldPlayers() {
    for (const auto& [process, handle] : players_) {
        CloseHandle(handle);
    }
}

HANDLE HeldPlayers::process(const PlayerIdentity& player) const {
    const auto held = players_.find(static_cast<DWORD>(player.process));
    // A different creation time means the identity names another process, so no handle is given
    // for it.
    if (!player.known() || held == players_.end() ||
        processCreationTime(held->second) != player.startTime) {
        return nullptr;
    }
    return held->second;
}

PlayerIdentity HeldPlayers::hold(HANDLE process) {
    if (process == nullptr) {
        return {};
    }
    const DWORD number = GetProcessId(process);
    const std::uint64_t created = processCreationTime(process);
    // A handle whose number or creation time cannot be read is closed at once and gives an empty
    // identity, so hold always takes ownership.
    if (number == 0 || created == 0) {
        CloseHandle(process);
        return {};
    }
    if (!players_.try_emplace(number, process).second) {
        // The same number still held means the same process: one handle is enough.
        CloseHandle(process);
    }
    return {number, created};
}

void HeldPlayers::release(const PlayerIdentity& player) {
    const auto held = players_.find(static_cast<DWORD>(player.process));
    if (held != players_.end()) {
        CloseHandle(held->second);
        players_.erase(held);
    }
}

} // namespace velquist::win32
