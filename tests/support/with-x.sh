#!/usr/bin/env bash
# Runs a command against a fresh virtual X server of its own, and optionally a window manager,
# with a D-Bus session bus of its own, so that nothing reaches the machine's bus or starts one
# that outlives the test.
#   with-x.sh [--wm] [--screen WxHxD] -- command args...
# The server, the bus and the window manager end with the command; its exit code is kept.
set -u
wm=0
screen=1024x768x24
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=1; shift ;;
    --screen) screen=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

dir=$(mktemp -d)
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "with-x: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null; rm -rf "$dir"; exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

wmpid=""
if [ "$wm" = 1 ]; then
  openbox --sm-disable >"$dir/wm.log" 2>&1 &
  wmpid=$!
  # Wait until the window manager has announced itself on the root window.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi

dbus-run-session -- "$@"
rc=$?
[ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait 2>/dev/null
rm -rf "$dir"
exit $rc
