#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

#include <string>
#include <string_view>

namespace velquist {

// What "Open Spc List" does once a list is chosen, for the list at `path` (a full path): the
// list's folder becomes the current directory, the list is read and scanned into the lists,
// and every problem is told in a message box. Lists given to the program when it starts, or
// dropped on its window, are opened this way.
void openSpcList(WorkingState& state, const Platform& platform, const std::string& path);

// Opens the list text `text` (a list file's bytes) as openSpcList opens a list file named
// `name` in the folder `folder`: for lists the program writes itself.
void openListText(WorkingState& state, const Platform& platform, const std::string& folder,
                  const std::string& name, std::string_view text);

} // namespace velquist
