#!/usr/bin/env bash
# Takes docs/screenshot-dropdown.png: Velquist's window with a list of 40 entries opened, the
# first entry played and the name box dropped down on it, on a fresh virtual X server.
#   scripts/screenshot-dropdown.sh [BUILD_DIR]             the Linux program (default: build)
#   scripts/screenshot-dropdown.sh --windows [BUILD_DIR]   the Windows program (cross-built
#                                   into build-windows) under Wine, into
#                                   docs/screenshot-dropdown-windows.png
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--under-x" ]; then
  # Second stage, run by with-x.sh: write the list, start the program, open the list, play,
  # drop the name box down and grab the window with its drop-down.
  program=$2 grab=$3 out=$4
  work=$(mktemp -d "${TMPDIR:-/tmp}/velquist-shot.XXXXXX")
  for i in $(seq 1 40); do
    name=$(printf 'Track %02d.spc' "$i")
    : >"$work/$name"
    printf '%s,%03d\r\n' "$name" $((90 + i * 3)) >>"$work/forty.spl"
  done
  list=$work/forty.spl
  # The drop-down hangs below the window: twelve rows, taller in Windows' font.
  below=170
  if [[ $program == *.exe ]]; then
    below=250
    WINEPREFIX=$work/wine
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    timeout 240 /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    list="Z:${list//\//\\}"
    /usr/lib/wine/wine64 "$program" >/dev/null 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null; /usr/lib/wine/wineserver -k; /usr/lib/wine/wineserver -w
          rm -rf "$work"' EXIT
  else
    # Files open with a program that does nothing, so that playing shows no message.
    mkdir -p "$work/xdg/applications"
    printf '[Desktop Entry]\nType=Application\nName=Quiet\nExec=true %%f\nMimeType=audio/x-spc;\n' \
      >"$work/xdg/applications/quiet.desktop"
    printf '[Default Applications]\naudio/x-spc=quiet.desktop\n' >"$work/xdg/mimeapps.list"
    XDG_DATA_HOME=$work/xdg XDG_CONFIG_HOME=$work/xdg "$program" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  fi
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velquist$' | head -n1)
  click() { xdotool mousemove --sync --window "$window" "$1" "$2" click 1; }
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  click 50 28 # Open Spc List
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open Spc List$' | head -n1)
  xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool type --delay 5 "$list"
  xdotool key Return
  sleep 1.5
  click 150 28 # Play
  sleep 1.5
  # A message box, if any, is closed; then the name box's drop-down opens with F4.
  for box in $(xdotool search --onlyvisible --name '^Velquist$'); do
    [ "$box" != "$window" ] && xdotool windowactivate --sync "$box" key Return && sleep 0.5
  done
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  click 60 58 # into the name box
  xdotool key F4
  sleep 1.5
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
  IFS=', ' read -r left right top bottom <<<"${extents:-0, 0, 0, 0}"
  info=$(xwininfo -id "$window")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
  "$grab" "$out" $((X - left)) $((Y - top)) $((WIDTH + left + right)) $((HEIGHT + top + below))
  echo "screenshot: $out"
  exit 0
fi

windows=0
if [ "${1:-}" = "--windows" ]; then
  windows=1
  shift
fi
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j2 --target velquist velquist_grab_screen
mkdir -p docs
if [ "$windows" = 1 ]; then
  cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-windows -j2 --target velquist
  exec tests/support/with-x.sh --wm -- bash "$0" --under-x "$PWD/build-windows/velquist.exe" \
    "$PWD/$build/tests/ui/velquist_grab_screen" docs/screenshot-dropdown-windows.png
fi
exec tests/support/with-x.sh --wm -- bash "$0" --under-x "$PWD/$build/ui/qt/velquist" \
  "$PWD/$build/tests/ui/velquist_grab_screen" docs/screenshot-dropdown.png
