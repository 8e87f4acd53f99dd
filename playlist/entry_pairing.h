#pragma once

#include "core/working_state.h"
#include "playlist/scanner.h"

#include <cstddef>
#include <optional>

namespace velquist {

/// How many items each list held before a scan.
struct ListCounts {
    std::size_t names = 0;
    std::size_t times = 0;
};

/// Leaves the lists paired after a scan of the list text in txtSpc that started from `before`:
/// every name the scan appended keeps only with its own line's time, and a name without one
/// (its line failed the scan, or is too short to hold a time) is dropped, with everything its
/// line and the lines after it appended. Returns the list file's line (from 1) from which
/// nothing was added when the scan failed or dropped a name; nothing when every entry stands.
std::optional<std::size_t> pairScannedEntries(WorkingState& state, ListCounts before,
                                              const ScanResult& scan);

} // namespace velquist
