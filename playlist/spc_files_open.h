#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace velquist {

// Opens SPC files and folders as the entries of a list that names them: `paths` (full paths),
// in order, each an SPC file or a folder whose SPC files (".spc" in any case, not in its
// subfolders) come in natural order. Each entry's time is its file's tag's length and fade
// (kUntaggedEntrySeconds without one). The entries are named from the files' nearest common
// folder, which becomes the current directory as a list's folder does, and are appended and
// paired as a list's are. Whatever is left out (a folder without SPC files or that cannot be
// read, a file that is not an SPC file or cannot be read, a name no list can hold, a file on
// another drive than the first) is named in one message; everything else is opened.
void openSpcFiles(WorkingState& state, const Platform& platform,
                  const std::vector<std::string>& paths);

} // namespace velquist
