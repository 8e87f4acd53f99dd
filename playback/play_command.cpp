#include "playback/play_command.h"

namespace velquist {

void cmdPlay_Click(WorkingState&, Platform&) {}

} // namespace velquist
