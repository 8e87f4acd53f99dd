#pragma once

// A session bus of a test program's own, so that its players and the program under test never
// meet the machine's bus or another test's.

#include <sys/types.h>

namespace velquist::test {

// Starts a bus daemon and names it in DBUS_SESSION_BUS_ADDRESS for all that the program
// starts or connects after. Returns the daemon's process, or 0 when none could be started.
pid_t startPrivateSessionBus();

// Ends the daemon `startPrivateSessionBus` gave (nothing for 0).
void endPrivateSessionBus(pid_t daemon);

} // namespace velquist::test
