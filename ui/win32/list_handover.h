#pragma once

// One running copy of the program a session: a second start hands its lists to the running
// window with WM_COPYDATA (see handover_payload.h for the data), or asks it to come forward.

#include "ui/win32/handover_payload.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace velquist::win32 {

/// The data for `lists`: each path in UTF-16 followed by a NUL.
std::wstring handoverData(const std::vector<std::wstring>& lists);

/// The paths in a received WM_COPYDATA, in order, or nothing when it is not a handover of lists
/// as `handoverData` makes it (see `readHandoverPayload`).
std::optional<std::vector<std::wstring>> listsHandedOver(const COPYDATASTRUCT& data);

/// Decides, before any window exists, whether this start runs the window. The first start of
/// a session takes a named mutex and keeps it for its whole life: false, and it runs the
/// window. Any other waits (a few seconds at most) for that window, hands it `lists` (or, with
/// none, asks it to come forward), lets it take the foreground, and gets true: it ends. False
/// too when no window showed in that time: this start then runs a window of its own, so that
/// the lists it was given are never lost.
bool handOverToRunningCopy(const std::vector<std::wstring>& lists);

} // namespace velquist::win32
