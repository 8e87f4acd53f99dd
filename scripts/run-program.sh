#!/usr/bin/env bash
# Starts Velquist: on the desktop's display, X11 or Wayland (a native Wayland window). Without
# a display (a server or a container), starts it under a virtual X server so that it still
# runs; close its window, or press Ctrl+C, to end it.
set -eu
program=$1
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
echo "No DISPLAY: starting Velquist under a virtual X server (Xvfb)."
exec "$(dirname "$0")/../tests/support/with-x.sh" --wm -- "$program"
