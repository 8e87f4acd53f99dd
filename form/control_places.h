#pragma once

#include "form/window_layout.h"

namespace velquist {

// Where each control of the window goes for the width the user gave the window: the one
// geometry both front ends place their controls by.

/// The client area's size in pixels.
struct ClientSize {
    int width, height;
    friend bool operator==(const ClientSize&, const ClientSize&) = default;
};

/// The client area as designed, in pixels at `dpiX` by `dpiY`: the window is never narrower
/// and always this high.
ClientSize designClientSize(double dpiX, double dpiY);

/// Each control's rectangle within the client area, in pixels.
struct ControlPlaces {
    ClientSize client;
    LayoutRect cmdOpen, cmdPlay, cmbTime, cmbSpc;
    LayoutRect cmdPause, cmdPrevious, cmdStop, cmdNext, lblPosition;
};

/// The controls placed in a client area `clientWidth` pixels wide at `dpiX` by `dpiY`. The
/// window may be wider than designed, never narrower (a narrower width counts as the design
/// width): the name box and the position line take the whole extra width, keeping their
/// margin at the right; every other control keeps the place and size it has as designed.
ControlPlaces controlPlaces(int clientWidth, double dpiX, double dpiY);

} // namespace velquist
