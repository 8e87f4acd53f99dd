#pragma once

#include "core/working_state.h"

#include <cstddef>

namespace velquist {

// How a scan ended.
struct ScanResult {
    // The scan stopped at a comma that stands five or fewer characters after the previous
    // one (a comma inside a time, say). Entries appended before it stay.
    bool failed = false;
    // 1-based position in txtSpc of the comma the scan failed at; 0 when it did not fail.
    std::size_t failingComma = 0;
    // A time or a name was dropped because its list already held its full count.
    bool listFull = false;
};

// The playlist scanner: walks txtSpc one character per pass from where the previous call
// stopped, appending each entry's name to cmbSpc and its time to cmbTime. Its whole position
// is in the four fields txtLoad, txtTotal, txtCount and txtTimeCount.
//
// Runs in time linear in the text: the passes between two commas only move counters.
ScanResult Command1_Click(WorkingState& state);

} // namespace velquist
