#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace velquist {

// "Open Spc List": lets the user choose lists, SPC files and folders in the Open dialog, and
// opens them as openPaths does.
void cmdOpen_Click(WorkingState& state, const Platform& platform);

// Opens `paths` (full paths), in order, wherever lists, SPC files and folders come together
// (the Open dialog, the command line, a drop, a hand-over): each list as "Open Spc List"
// opens it (openSpcList); each run of SPC files and folders side by side as one request of
// openSpcFiles. A name ending in ".spc" in any case, or a folder (unless its name ends in
// ".spl"), is SPC; anything else is a list.
void openPaths(WorkingState& state, const Platform& platform,
               const std::vector<std::string>& paths);

} // namespace velquist
