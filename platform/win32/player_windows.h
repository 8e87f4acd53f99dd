#pragma once

// The players' windows on Windows: found by title or by process, and asked to close.

#include "platform/platform_types.h"
#include "platform/win32/held_players.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace velquist::win32 {

inline HWND toHandle(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

inline WindowId toWindowId(HWND handle) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(handle));
}

// The top-level window titled `title` highest in the Z order; where several carry it, one of
// `preferred`'s process comes first while `held` holds that process. 0 when there is none.
WindowId findTitledWindow(const std::string& title, const PlayerIdentity& preferred,
                          const HeldPlayers& held);

// The window of `player` or of a process it started (findProcessTreeWindow), only while
// `held` holds `player`'s process; 0 otherwise.
WindowId findHeldPlayerWindow(const PlayerIdentity& player, const HeldPlayers& held);

// Posts WM_CLOSE to `window` when it is a window that exists; false otherwise or when the
// request could not be posted.
bool requestWindowClose(WindowId window);

} // namespace velquist::win32
