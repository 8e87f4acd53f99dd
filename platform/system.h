#pragma once

// The operating system's services, handed out one notion at a time by one object.

#include "platform/files.h"
#include "platform/player_sound.h"
#include "platform/players.h"
#include "platform/window_host.h"

#include <memory>

namespace velquist {

// The operating system as the program reaches it: each service is a class of its own, and
// they live as long as the system does.
class System {
public:
    virtual ~System() = default;

    virtual Files& files() = 0;
    virtual Players& players() = 0;
    virtual PlayerSound& sound() = 0;

    // The program's window (nothing: none, when the window goes), for the services that wait
    // on other programs or give a launch an owner window. Without one, they run to their end
    // and launches have no owner. Systems that need nothing of the window keep nothing.
    virtual void setWindowHost(WindowHost* /*host*/) {}
};

// The operating system's services on the system the program is built for (the backend in
// platform/linux or platform/win32).
std::unique_ptr<System> makeNativeSystem();

} // namespace velquist
