#pragma once

// The processes the shell started for entries, held by their handles on Windows.

#include "platform/platform_types.h"

#include <windows.h>

#include <map>

namespace velquist::win32 {

// The processes the shell started for entries, each held by its handle until its entry ends:
// while a handle is open, its number cannot pass to another process.
class HeldPlayers {
public:
    HeldPlayers() = default;
    ~HeldPlayers();
    HeldPlayers(const HeldPlayers&) = delete;
    HeldPlayers& operator=(const HeldPlayers&) = delete;

    // The handle of `player`'s process while this program holds it and the number still
    // names that process (same creation time); nullptr otherwise.
    HANDLE process(const PlayerIdentity& player) const;

    // Keeps the handle of the process the shell started, until its entry ends. The shell
    // gives none when it handed the file to a program that was already running (DDE).
    PlayerIdentity hold(HANDLE process);

    // Closes the handle of `player`'s process, when it is held.
    void release(const PlayerIdentity& player);

private:
    std::map<DWORD, HANDLE> players_;
};

} // namespace velquist::win32
