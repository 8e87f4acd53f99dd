#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

namespace velquist {

// "Open Spc List": lets the user choose a list file, reads it, and scans it into the lists.
void cmdOpen_Click(WorkingState& state, Platform& platform);

} // namespace velquist
