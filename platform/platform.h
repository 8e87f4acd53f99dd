#pragma once

// The one way out of Velquist's logic: every service of the operating system and of the
// window that the handlers call, each notion in a header of its own: files.h, players.h,
// player_sound.h and window_services.h, the services a handler calls; system.h, which hands
// out the operating system's and is given the window as window_host.h describes it; and the
// values they pass, in platform_types.h. The logic is written against these interfaces only;
// the Linux and Windows backends, the front ends' windows and the tests' recording fake
// implement them.
//
// All texts are UTF-8. No type of Qt, X11 or Windows appears here.

#include "platform/files.h"
#include "platform/player_sound.h"
#include "platform/players.h"
#include "platform/system.h"
#include "platform/window_services.h"

#include <type_traits>

namespace velquist {

// Everything the logic calls: the operating system's services and the window's, side by side.
struct Platform {
    Files& files;
    Players& players;
    PlayerSound& sound;
    WindowServices& window;

    Platform(System& system, WindowServices& windowServices)
        : files(system.files()), players(system.players()), sound(system.sound()),
          window(windowServices) {}
    // The same services, with `windowServices` in place of the window's.
    Platform(const Platform& other, WindowServices& windowServices)
        : files(other.files), players(other.players), sound(other.sound), window(windowServices) {}
    // All from one object that offers both the system and the window (the tests' recording
    // platform).
    template <class Both, class = std::enable_if_t<std::is_base_of_v<System, Both> &&
                                                   std::is_base_of_v<WindowServices, Both>>>
    Platform(Both& both) : Platform(static_cast<System&>(both), both) {}
};

} // namespace velquist
