#pragma once

// What the system's services need of the program's window: its way to wait on other
// programs, and its native handle for launches that want an owner window. Each front end's
// window hands itself to the system as a WindowHost (System::setWindowHost) when it is made,
// and takes itself back when it goes.

#include "platform/platform_types.h"

#include <cstdint>
#include <functional>

namespace velquist {

// How the window lets the system wait on another program (a player's control on the bus, a
// player closing): `call` runs while the window goes on drawing and answering, taking no user
// input meanwhile. Returns whether `call` ended within the deadline of the event being
// handled; past it, `call` runs on to its end alone, so it must own everything it touches.
class Waiting {
public:
    virtual ~Waiting() = default;
    virtual bool await(std::function<void()> call) = 0;
};

// The program's window as the system sees it.
class WindowHost : public Waiting {
public:
    // The window's native handle (an X11 window, an HWND) as an opaque integer; 0 while the
    // window has none.
    virtual std::uint64_t nativeHandle() const = 0;

    // The player that `player` names (as its launch identified it) paused, or plays again, in
    // its own window (see Players::followPauses). Called on any thread; the window handles it
    // as one of its own events, later.
    virtual void playerPauseChanged(const PlayerIdentity& /*player*/, bool /*paused*/) {}
};

} // namespace velquist
