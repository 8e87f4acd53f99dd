#!/usr/bin/env bash
# Starts Velquist: on the desktop's display, X11 or Wayland (a native Wayland window). Without
# a display (a server or a container), starts it under a virtual X server so that it still
# runs, installing that server and a window manager first; close its window, or press Ctrl+C,
# to end it.
set -eu
program=$1
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
here=$(dirname "$0")
echo "No DISPLAY: starting Velquist under a virtual X server (Xvfb)."
bash "$here/install-deps.sh" headless
exec "$here/../tests/support/with-x.sh" --wm -- "$program"
