#!/usr/bin/env bash
# The Windows program end to end under Wine: plays lists through velquist.exe and the Windows
# stand-in, as scripts/test-win32.sh --build-only built them, in one Wine prefix and one X
# session with a window manager (the cases are the files of tests/e2e/scenarios/).
# VELQUIST_WIN_BUILD_DIR names the build folder (default: build-win).
#   run-e2e-windows.sh XDND_DROP    (the native xdnd_drop, which drops lists on the window)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 XDND_DROP" >&2; exit 2; }
dropper=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELQUIST_WIN_BUILD_DIR:-$root/build-win}
[ -f "$build/velquist.exe" ] ||
  { echo "run-e2e-windows: no $build/velquist.exe (scripts/test-win32.sh --build-only)" >&2; exit 1; }
# Wine needs up to a second and a half to show the player's window: each entry plays at least
# three seconds, so its window is there when its time is up.
exec "$root/tests/support/with-x.sh" --wm -- "$root/tests/e2e/run-e2e.sh" \
  --program windows --player wine --velquist "$build/velquist.exe" \
  --standin "$build/tests/e2e/standin_win/standin_player_win.exe" \
  --dropper "$dropper" --wine /usr/lib/wine/wine64 --wineserver /usr/lib/wine/wineserver \
  --source-dir "$root" --times 003,002,004 --case plays-list,plays-lf-list,missing-file,not-spc,malformed,picked-time,windows-desktop,plays-fade-tagged,plays-folder,handover-folder,two-folders,missing-midway,play-twice,ended-while-paused
