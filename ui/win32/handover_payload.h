#pragma once

// The data of a handover of lists, as a second start of the program sends it to the running
// window in WM_COPYDATA: each path in UTF-16, followed by a NUL. Kept free of Windows types so
// that what reads another program's bytes can be built and fuzzed anywhere.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquist::win32 {

/// The message's `dwData`: it says the data is a handover of lists.
inline constexpr std::uint64_t kListHandover = 0x56514C53; // "VQLS"

/// The most the data may hold: far more than any command line.
inline constexpr std::size_t kMostHandoverBytes = std::size_t{1} << 20;

/// The data for `lists`: each path followed by a NUL.
std::u16string handoverPayload(const std::vector<std::u16string>& lists);

/// The paths in `bytes` bytes at `data`, in order, or nothing when it is not a handover of
/// lists as `handoverPayload` makes it: another `kind` of data, no data, a size that is no
/// whole number of UTF-16 units or is larger than `kMostHandoverBytes`, or no NUL at the end.
/// A path may be anything else, even empty: opening it says what is wrong with it.
std::optional<std::vector<std::u16string>> readHandoverPayload(std::uint64_t kind, const void* data,
                                                               std::size_t bytes);

} // namespace velquist::win32
