#include "playlist/open_command.h"

namespace velquist {

void cmdOpen_Click(WorkingState&, Platform&) {}

} // namespace velquist
