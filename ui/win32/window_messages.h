#pragma once

// The main window's private messages, all in one place so that no two share a number.

#include <windows.h>

namespace velquist::win32 {

/// Posted after a pick in a box (its drop-down or the arrow keys): once this arrives, the box
/// has put the picked item's text into its edit field, and it goes into the state.
inline constexpr UINT kTakePickedText = WM_APP + 1;

/// Posted when a box's drop-down opens: once this arrives, the box has highlighted its own
/// choice, and the current entry's item takes its place.
inline constexpr UINT kHighlightPlayingItem = WM_APP + 2;

/// Sent to the running window by a second start without lists: it comes to the front (or its
/// message box does) and answers TRUE. Another copy of the program sends it, so its number
/// stays as it is.
inline constexpr UINT kComeForward = WM_APP + 3;

/// Posted to run the commands waiting in the window (lists to open), from its message loop.
inline constexpr UINT kRunQueuedCommands = WM_APP + 4;

/// The timer that runs the rest of the waiting commands after a run's slice of time is over.
/// The play clock's timer is Win32Platform::kClockTimer (1).
inline constexpr UINT_PTR kRunQueuedCommandsTimer = 2;

/// Posted when an item of the name box's open drop-down was chosen: the entry at wParam plays,
/// once the box has closed its list.
inline constexpr UINT kChooseEntry = WM_APP + 5;

} // namespace velquist::win32
