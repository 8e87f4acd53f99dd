#pragma once

// The lists a second start of the program hands to the running window with WM_COPYDATA.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace velquist::win32 {

/// The message's `dwData`: it says the data is a handover of lists.
inline constexpr ULONG_PTR kListHandover = 0x56514C53; // "VQLS"

/// The most the data may hold: far more than any command line.
inline constexpr DWORD kMostHandoverBytes = 1 << 20;

/// The data for `lists`: each path in UTF-16 followed by a NUL.
std::wstring handoverData(const std::vector<std::wstring>& lists);

/// The whole paths in a received WM_COPYDATA, or nothing when it is not a handover of lists
/// as `handoverData` makes it: another kind of data, a size that is no whole number of UTF-16
/// units or is larger than `kMostHandoverBytes`, no NUL at the end, no path, or a path that is
/// empty or not whole (the sender's current folder means nothing here).
std::optional<std::vector<std::wstring>> listsHandedOver(const COPYDATASTRUCT& data);

/// Hands `lists` to the running window, or brings it to the front when there are none. False
/// when no running window took them: the caller then opens them itself.
bool handOverToRunningCopy(const std::vector<std::wstring>& lists);

} // namespace velquist::win32
