#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

namespace velquist {

// "Play": starts the current entry, the one txtSpcCount points at.
void cmdPlay_Click(WorkingState& state, Platform& platform);

} // namespace velquist
