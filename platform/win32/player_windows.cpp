#include "platform/win32/player_windows.h"

#include "platform/win32/process_windows.h"
#include "platform/win32/wide_text.h"

#include <optional>

namespace velquist::win32 {

WindowId findTitledWindow(const std::string& title, const PlayerIdentity& preferred,
                          const HeldPlayers& held) {
    const std::optional<std::wstring> wide = toApiText(title);
    if (!wide) {
        return 0;
    }
    // FindWindowEx walks the top-level windows with the title down the Z order; where
    // several carry it, the one of the entry's own player comes first.
    const HWND first = FindWindowExW(nullptr, nullptr, nullptr, wide->c_str());
    const bool preferring = held.process(preferred) != nullptr;
    for (HWND window = first; preferring && window != nullptr;
         window = FindWindowExW(nullptr, window, nullptr, wide->c_str())) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == preferred.process) {
            return toWindowId(window);
        }
    }
    return toWindowId(first);
}

WindowId findHeldPlayerWindow(const PlayerIdentity& player, const HeldPlayers& held) {
    // Only a process this program started and still holds: while its handle is open,
    // its number cannot pass to another process.
    if (held.process(player) == nullptr) {
        return 0;
    }
    return toWindowId(findProcessTreeWindow(static_cast<DWORD>(player.process), player.startTime));
}

bool requestWindowClose(WindowId window) {
    const HWND handle = toHandle(window);
    // PostMessage reads a null handle as "this thread" and HWND_BROADCAST as "every
    // top-level window"; only a window that exists may get the request.
    if (!IsWindow(handle)) {
        return false;
    }
    return PostMessageW(handle, WM_CLOSE, 0, 0) != 0;
}

} // namespace velquist::win32
