#include "core/working_state.h"

namespace velquist {

void Form_Load(WorkingState& state) {
    state.txtSpcTimer = 0;
    state.txtCount = 1;
    state.txtTotal = 1;
    state.txtTimeCount = 5;
    state.txtSpcCount = 0;
}

} // namespace velquist
