// Placeholder until the Linux backend lands.
#include "platform/platform.h"

namespace velquist {

std::unique_ptr<SystemServices> makeNativeSystem() { return nullptr; }

} // namespace velquist
