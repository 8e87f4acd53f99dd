/*
 * Puts the scanner back at its start values. The load handler also zeroes the entry's second count
 * and the entry index.
 */
#include "core/working_state.h"

namespace velquist {

void restartScan(WorkingState& state) {
    state.loadLength = 0;
    state.txtTotal = kScanStartTotal;
    state.txtCount = kScanStartCount;
    state.txtTimeCount = kTimeCountAtRest;
}

void Form_Load(WorkingState& state) {
    state.txtSpcTimer = 0;
    restartScan(state);
    state.txtSpcCount = 0;
}

} // namespace velquist
