#include "playback/play_clock.h"

namespace velquist {

void Timer1_Timer(WorkingState&, Platform&) {}

} // namespace velquist
