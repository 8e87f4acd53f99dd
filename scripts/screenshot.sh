#!/usr/bin/env bash
# Takes docs/screenshot.png: Velquist's window just after start, framed by a window manager,
# on a fresh virtual X server.
#   scripts/screenshot.sh [BUILD_DIR]   builds the program and the grab tool there (default:
#                                       build) and takes the picture
#   scripts/screenshot.sh --windows [BUILD_DIR]
#                                       the same of the Windows program (cross-built into
#                                       build-windows) under Wine, into
#                                       docs/screenshot-windows.png
#   scripts/screenshot.sh --dropdown [--windows] [BUILD_DIR]
#                                       the window with a list of 40 entries opened, the first
#                                       played and the name box dropped down on it, into
#                                       docs/screenshot-dropdown.png (-windows.png)
#   scripts/screenshot.sh --paused [--windows] [BUILD_DIR]
#                                       the window with a list of 3 entries opened, the first
#                                       played for a few seconds and then paused (Ctrl+Space),
#                                       into docs/screenshot-paused.png (-windows.png)
#   scripts/screenshot.sh --wide [--windows] [BUILD_DIR]
#                                       the window with a list of 12 entries opened, played
#                                       and skipped (Alt+Right) to its end, then made wider
#                                       by the window manager so that the whole position
#                                       line shows, into docs/screenshot-wide.png (-windows.png)
#   scripts/screenshot.sh --skipped [--windows] [BUILD_DIR]
#                                       a list of 3 entries whose second file is missing: the
#                                       first played to its time, the second passed over and
#                                       the third playing, the window made wider as above, into
#                                       docs/screenshot-skipped.png (-windows.png)
# Entries play through a program registered for SPC files in a throw-away desktop (Linux) or
# Wine prefix (Windows) of the picture's own, one that starts and ends at once: the window
# counts an entry whose player has gone on to its time, and a pause holds the count.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--under-x" ]; then
  # Second stage, run by with-x.sh: start the program, find its window, grab its frame.
  program=$2 grab=$3 out=$4 mode=$5
  work=$(mktemp -d "${TMPDIR:-/tmp}/velquist-shot.XXXXXX")
  list=$work/list.spl
  case "$mode" in
    dropdown)
      for i in $(seq 1 40); do
        name=$(printf 'Track %02d.spc' "$i")
        : >"$work/$name"
        printf '%s,%03d\r\n' "$name" $((90 + i * 3)) >>"$list"
      done
      ;;
    wide)
      for i in $(seq 1 12); do
        name=$(printf 'Track %02d.spc' "$i")
        : >"$work/$name"
        printf '%s,999\r\n' "$name" >>"$list"
      done
      ;;
    skipped)
      # The second entry's file is not there.
      : >"$work/Title Screen.spc"
      : >"$work/Castle.spc"
      printf '%s\r\n' 'Title Screen.spc,002' 'Overworld.spc,135' 'Castle.spc,072' >"$list"
      ;;
    paused)
      for entry in 'Title Screen.spc,090' 'Overworld.spc,135' 'Castle.spc,072'; do
        : >"$work/${entry%,*}"
        printf '%s\r\n' "$entry" >>"$list"
      done
      ;;
  esac
  # The drop-down's twelve rows hang below the window.
  below=0
  [ "$mode" = dropdown ] && below=170
  if [[ $program == *.exe ]]; then
    # A fresh Wine prefix of its own, gone afterwards.
    WINEPREFIX=$work/wine
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    timeout 240 /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
    if [ "$mode" = paused ] || [ "$mode" = wide ] || [ "$mode" = skipped ]; then
      # SPC files open with a program that shows nothing and ends at once (Wine reads file
      # types from the machine-wide classes).
      /usr/lib/wine/wine64 reg add 'HKLM\Software\Classes\.spc' /ve /d Velquist.ShotPlayer /f \
        >/dev/null 2>&1
      /usr/lib/wine/wine64 reg add 'HKLM\Software\Classes\Velquist.ShotPlayer\shell\open\command' \
        /ve /d '"C:\windows\system32\rundll32.exe" "%1"' /f >/dev/null 2>&1
    fi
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
  # Other windows titled Velquist: its message boxes.
  message_boxes() {
    local box
    for box in $(xdotool search --onlyvisible --name '^Velquist$'); do
      if [ "$box" != "$window" ]; then echo "$box"; fi
    done
  }
  # The window made 200 pixels wider through the window manager, so that the whole position
  # line shows.
  widen_window() {
    local width height
    width=$(xwininfo -id "$window" | sed -n 's/^ *Width: *//p')
    height=$(xwininfo -id "$window" | sed -n 's/^ *Height: *//p')
    xdotool windowsize --sync "$window" $((width + 200)) "$height" || true
    sleep 1.5
  }
  open_list() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    click 50 28 # Open Spc List
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open Spc List$' | head -n1)
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
    sleep 0.5
    xdotool type --delay 5 "$list"
    xdotool key Return
    sleep 1.5
  }
  if [ "$mode" = dropdown ]; then
    open_list
    click 150 28 # Play
    sleep 1.5
    # A message box, if any, is closed; then the name box's drop-down opens with F4.
    for box in $(message_boxes); do
      xdotool windowactivate --sync "$box" key Return && sleep 0.5
    done
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    click 60 58 # into the name box
    xdotool key F4
    sleep 1.5
  elif [ "$mode" = paused ]; then
    open_list
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key ctrl+p # Play
    sleep 4
    if [ -n "$(message_boxes)" ]; then
      echo "screenshot: the entry did not play (a message box is up)" >&2
      exit 1
    fi
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key ctrl+space # Pause
    sleep 1.5
  elif [ "$mode" = skipped ]; then
    open_list
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key ctrl+p # Play
    # The first entry's two seconds, and a little of the third's.
    sleep 4.5
    if [ -n "$(message_boxes)" ]; then
      echo "screenshot: a message box is up" >&2
      exit 1
    fi
    widen_window
  elif [ "$mode" = wide ]; then
    open_list
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key ctrl+p # Play
    sleep 2
    # Next past every entry: the list ends, and the position line says so with its length.
    for _ in $(seq 1 12); do
      xdotool key alt+Right
      sleep 1
    done
    if [ -n "$(message_boxes)" ]; then
      echo "screenshot: the list did not play to its end (a message box is up)" >&2
      exit 1
    fi
    widen_window
  fi
  # The window manager has framed the window once it has published the frame's extents.
  extents=""
  for _ in $(seq 1 100); do
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$extents" ] && break
    sleep 0.05
  done
  [ -n "$extents" ] || { echo "screenshot: the window was never framed" >&2; exit 1; }
  IFS=', ' read -r left right top bottom <<<"$extents"
  # xwininfo's absolute position is the window's own; xdotool adds the frame's offset twice.
  info=$(xwininfo -id "$window")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
  sleep 1 # let the window paint itself
  "$grab" "$out" $((X - left)) $((Y - top)) $((WIDTH + left + right)) \
    $((HEIGHT + top + (below > bottom ? below : bottom)))
  echo "screenshot: $out (${WIDTH}x${HEIGHT} window in a $((WIDTH + left + right))x$((HEIGHT + top + bottom)) frame)"
  exit 0
fi

windows=0 mode=plain suffix=""
if [ "${1:-}" = "--dropdown" ] || [ "${1:-}" = "--paused" ] || [ "${1:-}" = "--wide" ] ||
  [ "${1:-}" = "--skipped" ]; then
  mode=${1#--} suffix=-${1#--}
  shift
fi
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
    "$build/tests/ui/velquist_grab_screen" "docs/screenshot$suffix-windows.png" "$mode"
fi
exec tests/support/with-x.sh --wm -- bash "$0" --under-x "$build/ui/qt/velquist" \
  "$build/tests/ui/velquist_grab_screen" "docs/screenshot$suffix.png" "$mode"
