/*
 * Runs dbus-daemon through popen, reads the address and process number it prints, exports the
 * address, and later ends that process with SIGTERM.
 */
#include "tests/platform/private_bus.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velquist::test {

pid_t startPrivateSessionBus() {
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (daemon == nullptr) {
        return 0;
    }
    char address[512] = {};
    char pid[32] = {};
    const bool told = std::fgets(address, sizeof address, daemon) != nullptr &&
                      std::fgets(pid, sizeof pid, daemon) != nullptr;
    pclose(daemon);
    if (!told) {
        return 0;
    }
    // fgets keeps the newline, so cutting it leaves the bare address for setenv.
    address[std::strcspn(address, "\n")] = '\0';
    setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
    return static_cast<pid_t>(std::atol(pid));
}

void endPrivateSessionBus(pid_t daemon) {
    if (daemon > 0) {
        kill(daemon, SIGTERM);
    }
}

} // namespace velquist::test
