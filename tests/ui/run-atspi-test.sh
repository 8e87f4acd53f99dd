#!/usr/bin/env bash
# Starts the accessibility bus on the test's own session bus, reads the window through it
# (read_window_atspi.py) with Qt's accessibility on, and ends the bus and its registry afterwards.
#   tests/support/with-x.sh --wm -- tests/ui/run-atspi-test.sh VELQUIST
set -uo pipefail
velquist=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
printf 'first.spc,120\r\nsecond.spc,130\r\nthird.spc,140\r\n' >"$work/songs.spl"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
launcher=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
# The system's Python, which the python3-pyatspi package installs into.
/usr/bin/python3 "$here/read_window_atspi.py" "$1" "$work/songs.spl"
rc=$?

# The registry and the bus are children of the launcher's bus: ending the launcher ends them;
# anything of ours still running is ended by its id.
registry=$(pgrep -f -P "$(pgrep -d, -P "$launcher" 2>/dev/null || echo 0)" at-spi2-registryd 2>/dev/null || true)
kill "$launcher" 2>/dev/null
wait "$launcher" 2>/dev/null
[ -n "$registry" ] && kill $registry 2>/dev/null
rm -rf "$work"
exit $rc
