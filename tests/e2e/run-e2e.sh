#!/usr/bin/env bash
# Drives the real velquist program as a user would, against a stand-in SPC player or the
# real mpv, and checks what the player saw. Runs one case in an X session of its own, with
# a window manager or (mpv only) without:
#
#   tests/support/with-x.sh --wm -- tests/e2e/run-e2e.sh --case NAME[,NAME...] --velquist PATH
#       --player native|wine|mpv|mpv-nowindow|dialog|bus|bus-window|handover|audacious
#       [--standin PATH]
#       [--source-dir DIR]
#       [--wine PATH --wineserver PATH] [--times T1,T2,T3] [--program linux|windows]
#       [--mklist PATH] [--dropper PATH]
#
# With --program windows, --velquist is velquist.exe, run under Wine (--player wine) with the
# stand-in registered for ".spc" in the prefix's registry. Several cases given with commas run
# one after another in the same desktop and Wine prefix, each with a fresh start of the program.
#
# Cases:
#   plays-list      a three-entry list (times 002, 001, 003, or those of --times) plays in
#                   order, each player window closed at its time, and nothing happens after
#                   the last
#   plays-lf-list   the same list saved with LF line ends plays the same
#   missing-file    an entry whose file is missing shows the "Velquist" message box and
#                   starts nothing
#   not-spc         an entry whose name does not end in ".spc" shows the message box and
#                   starts nothing
#   malformed       a list with a malformed line shows the message box when it is opened;
#                   the entry before that line and a list opened next play, each its own time
#   plays-made-list a list written by velquist-mklist (--mklist) for a folder of three tagged
#                   SPC files plays them in natural order, each for its tagged length
#   opened-from-file-manager
#                   Velquist is the desktop's program for its lists (its own desktop entry and
#                   list type, from --source-dir); "gio open" of a list starts it with the list
#                   opened, and Play plays it
#   media-controls  the desktop's media controls, through playerctl on the case's session bus:
#                   a list opened by its address, a second list handed over by a second start
#                   of the program, what plays told, Next, Stop and Play
#   windows-desktop (the Windows program) two lists named on the command line, relative to the
#                   folder the program starts in, are opened in order; the media keys: next
#                   track ends the playing entry at once, stop closes it, play starts again; a
#                   second start with a list hands it to the running window and ends, one
#                   without lists ends too; a list dropped on the window (through --dropper,
#                   tests/e2e/xdnd_drop) is opened
#   own-copy        (handover or audacious player) the user's own copy of the player runs
#                   before the program starts: the list plays through in it, it is asked to
#                   stop at each entry's time, and it is never quit
#                   With --hung N, N other players on the bus never answer (stopped with
#                   SIGSTOP) while the entries end: the window answers on the bus throughout
#                   and the list still plays through
#   own-copy-refuses (bus player) the user's own copy of the player runs, playing the user's
#                   own music, and refuses the entry's file handed to it: it is never asked to
#                   stop, and the list stops
#   picked-time     a list of times 010, 005, 012, with the last entry's time picked from the
#                   time box's drop-down (arrow keys) right after "Play": the first entry plays
#                   for that time instead of its own
#   handover-race   2, 5 and 20 starts of the program at the same moment, each with a list of
#                   its own: one window, and every list played once
#   handover-paths  a second start hands over lists in folders named with a space, "%#?", a
#                   non-ASCII letter and a path of some 3,800 bytes, with an empty argument and
#                   a missing list among them: one window, a message for each of the two, and
#                   the four lists played in order
#   handover-front  second starts with and without lists, over another program's window,
#                   bring the window to the front; with a message box up, the box
#
# From a build folder the cases run as "ctest -L e2e" (add -V to see the measured times).
#
# Players: "native" is the stand-in (--standin); "dialog" the same stand-in showing a main
# window of its own title and a dialog above it; "bus" the stand-in of standin_bus_player.py,
# which the session bus starts (a D-Bus-activated desktop entry; the case gets a bus of its
# own that knows the service) and which shows no window; "bus-window" the same, started by the
# bus, but playing each file in a window of the stand-in and quitting a moment after its last
# window closes (a file handed to it meanwhile is lost); "handover" the same stand-in as a
# player that keeps one copy running (a new start hands the file to it and exits); "mpv"
# the real mpv with a window;
# "mpv-nowindow" mpv without one; "audacious" the real audacious, which keeps one copy running
# and hands it the files (own-copy only); "wine" the Windows stand-in under Wine.
#
# Every case gets its own desktop (XDG folders) in which the player is the default program
# for audio/x-spc. The stand-in logs "start <file> <cwd> <ms>" and "close <file> <ms>" to
# $VELQUIST_STANDIN_LOG. mpv titles its window its own way and logs nothing: a watcher
# writes the same lines for it, "start" when an mpv process for a file appears and "close"
# when that process's window has gone. Set VELQUIST_E2E_KEEP=1 to keep the case's folder.
set -uo pipefail

case_name="" velquist="" player="native" standin="" source_dir="" wine="" wineserver="" mklist=""
dropper="" hung=0
times="002 001 003" program="linux"
while [ $# -gt 0 ]; do
  case "$1" in
    --case) case_name=$2; shift 2 ;;
    --velquist) velquist=$2; shift 2 ;;
    --player) player=$2; shift 2 ;;
    --standin) standin=$2; shift 2 ;;
    --source-dir) source_dir=$2; shift 2 ;;
    --wine) wine=$2; shift 2 ;;
    --wineserver) wineserver=$2; shift 2 ;;
    --times) times=${2//,/ }; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --mklist) mklist=$2; shift 2 ;;
    --dropper) dropper=$(realpath "$2"); shift 2 ;;
    --hung) hung=$2; shift 2 ;;
    *) echo "run-e2e: unknown argument $1" >&2; exit 2 ;;
  esac
done
mpv_like() { [ "$player" = mpv ] || [ "$player" = mpv-nowindow ]; }
needs_standin() {
  ! mpv_like && [ "$player" != bus ] && [ "$player" != handover ] && [ "$player" != audacious ]
}
if [ -z "$case_name" ] || [ ! -x "$velquist" ] || [ -z "${DISPLAY:-}" ] ||
  { needs_standin && [ ! -f "$standin" ]; }; then
  echo "run-e2e: needs --case, an executable --velquist, a --standin and an X display" >&2
  exit 2
fi
if mpv_like && ! command -v mpv >/dev/null; then
  echo "run-e2e: the mpv player needs mpv installed" >&2
  exit 2
fi
if [ "$player" = audacious ] && ! command -v audacious >/dev/null; then
  echo "run-e2e: the audacious player needs audacious installed" >&2
  exit 2
fi
if [ "$player" = wine ] && { [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; }; then
  echo "run-e2e: the wine player needs --wine and --wineserver" >&2
  exit 2
fi
if [ "$program" = windows ] && [ "$player" != wine ]; then
  echo "run-e2e: the Windows program needs the wine player" >&2
  exit 2
fi

# Absolute paths: the program is started from another folder.
velquist=$(realpath "$velquist")
[ -n "$standin" ] && standin=$(realpath "$standin")

work=$(mktemp -d "${TMPDIR:-/tmp}/velquist-e2e.XXXXXX")
work=$(cd "$work" && pwd -P)
list_dir=$work/list
log=$work/standin.log
velquist_pid=""
velquist_is_child=1
main_window=""
keeper_fd=""
watcher_pid=""
bus_pid=""
own_mpv=""
own_player=""
watcher_pids=()
racers=()
hung_pids=()
probe_pid=""

# ---------------------------------------------------------------- reporting and cleanup

now_ms() { echo $(($(date +%s%N) / 1000000)); }
t0=$(now_ms)
note() { printf '[e2e %6.2fs] %s\n' "$(awk -v d=$(($(now_ms) - t0)) 'BEGIN{print d/1000}')" "$*"; }

# The players, by the file they were started with; not the program itself, when a list of
# that folder was given to it.
standin_pids() { pgrep -f -- "$work/(list|warmup|bin)/" | grep -vx "${velquist_pid:-none}" || true; }

show_diagnostics() {
  echo "---- stand-in log ($log)"
  cat "$log" 2>/dev/null || echo "(none)"
  echo "---- velquist stderr"
  cat "$work/velquist.err" 2>/dev/null || echo "(none)"
  echo "---- windows with a name"
  xwininfo -root -tree 2>/dev/null | grep -E '^ +0x' | grep -v -e '(has no name)' -e '"Default IME"'
  echo "---- stand-in processes"
  for pid in $(standin_pids); do ps -o pid=,args= -p "$pid"; done
  echo "----"
}

fail() {
  echo "FAIL ($case_name, $player player): $*" >&2
  show_diagnostics >&2
  exit 1
}

cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  # Stopped players take no signal but the one that lets them go on, until they do.
  if [ ${#hung_pids[@]} -gt 0 ]; then
    kill -CONT "${hung_pids[@]}" 2>/dev/null
    kill "${hung_pids[@]}" 2>/dev/null
    wait "${hung_pids[@]}" 2>/dev/null
  fi
  [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
  [ ${#watcher_pids[@]} -gt 0 ] && kill "${watcher_pids[@]}" 2>/dev/null
  if [ -n "$velquist_pid" ] && kill -0 "$velquist_pid" 2>/dev/null; then
    kill "$velquist_pid" 2>/dev/null
    wait "$velquist_pid" 2>/dev/null
  fi
  for pid in $(standin_pids); do kill "$pid" 2>/dev/null; done
  [ ${#racers[@]} -gt 0 ] && kill "${racers[@]}" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  [ -n "$own_mpv" ] && kill "$own_mpv" 2>/dev/null
  [ -n "$own_player" ] && kill "$own_player" 2>/dev/null && wait "$own_player" 2>/dev/null
  if [ "$player" = wine ]; then
    [ -n "$keeper_fd" ] && exec {keeper_fd}>&-
    "$wineserver" -k 2>/dev/null
  fi
  if [ "${VELQUIST_E2E_KEEP:-0}" = 1 ]; then
    echo "run-e2e: kept $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds; fails the case
# with WHAT when it has not succeeded within SECONDS.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(now_ms) + seconds * 1000))
  until "$@"; do
    [ "$(now_ms)" -ge "$deadline" ] && fail "timed out after ${seconds}s waiting for $what"
    sleep 0.05
  done
}

velquist_alive() {
  kill -0 "$velquist_pid" 2>/dev/null || fail "velquist ended unexpectedly"
}

# The visible top-level windows whose title matches the regular expression $1.
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# Whether a window manager runs: without one, focus is set directly and the program is
# ended with a signal, as nothing on the display can ask it to close.
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# ---------------------------------------------------------------- the desktop of the case

write_mime_definition() {
  local target=$XDG_DATA_HOME/mime/packages/velquist-spc.xml
  if [ -n "$source_dir" ] && [ -f "$source_dir/data/velquist-spc.xml" ]; then
    cp "$source_dir/data/velquist-spc.xml" "$target"
    return
  fi
  cat >"$target" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="audio/x-spc">
    <comment>SPC music file</comment>
    <glob pattern="*.spc"/>
    <magic priority="80">
      <match type="string" offset="0" value="SNES-SPC700 Sound File Data"/>
    </magic>
  </mime-type>
</mime-info>
XML
}

# Quotes an argument of a desktop entry's Exec line (paths needing escapes are refused before).
exec_arg() { printf '"%s"' "$1"; }
needs_no_escape() { [[ $1 != *[\"\`\$\\%]* ]] || fail "cannot put $1 into a desktop entry"; }

setup_desktop() {
  export HOME=$work/home
  export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
  export XDG_DATA_DIRS="$XDG_DATA_HOME:/usr/local/share:/usr/share"
  export XDG_RUNTIME_DIR=$work/runtime
  export VELQUIST_STANDIN_LOG=$log
  # Qt's own dialogs, whatever the desktop around the test prefers.
  unset QT_QPA_PLATFORMTHEME
  mkdir -p "$HOME" "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages" \
    "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$list_dir" "$work/elsewhere"

  needs_no_escape "$standin"
  needs_no_escape "$wine"
  local exec_line entry=velquist-e2e-standin.desktop activatable=false
  if [ "$player" = wine ]; then
    exec_line="$(exec_arg "$wine") $(exec_arg "$standin") %f"
  elif [ "$player" = mpv ]; then
    # mpv as a user would register it: a window of its own, no sound device needed here.
    exec_line="mpv --ao=null --vo=x11 --force-window=yes --keep-open=yes -- %f"
  elif [ "$player" = mpv-nowindow ]; then
    # mpv playing without a window, as from a terminal: only its process can be asked to end.
    exec_line="mpv --ao=null --force-window=no --no-video --keep-open=yes -- %f"
  elif [ "$player" = dialog ]; then
    exec_line="$(exec_arg "$standin") --dialog %f"
  elif [ "$player" = bus ] || [ "$player" = bus-window ]; then
    setup_bus_player
    entry=$bus_application.desktop activatable=true
    exec_line="/usr/bin/python3 $(exec_arg "$bus_player") $bus_application %f"
  elif [ "$player" = handover ]; then
    copy_bus_player
    exec_line="/usr/bin/python3 $(exec_arg "$bus_player") $bus_application %f"
  elif [ "$player" = audacious ]; then
    # As its own desktop entry starts it.
    exec_line="audacious %U"
  else
    exec_line="$(exec_arg "$standin") %f"
  fi
  cat >"$XDG_DATA_HOME/applications/$entry" <<EOF
[Desktop Entry]
Type=Application
Name=Stand-in SPC player
Exec=$exec_line
DBusActivatable=$activatable
MimeType=audio/x-spc;
NoDisplay=true
EOF
  cat >"$XDG_CONFIG_HOME/mimeapps.list" <<EOF
[Default Applications]
audio/x-spc=$entry

[Added Associations]
audio/x-spc=$entry;
EOF
  chmod 700 "$XDG_RUNTIME_DIR"
  write_mime_definition
  update-mime-database "$XDG_DATA_HOME/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
  update-desktop-database "$XDG_DATA_HOME/applications" >/dev/null 2>&1 || true

  # The desktop must be right before the program is blamed for anything.
  local default
  default=$(gio mime audio/x-spc 2>/dev/null | head -n1)
  [[ $default == *"$entry"* ]] ||
    fail "the stand-in is not the default for audio/x-spc: $default"
}

# The bus stand-in, copied into the case's folder (so that it is found and ended with the
# case), as the service the session bus starts by name; a bus of the case's own that reads
# the case's service folder (it reads the folders once, when it starts).
bus_application=org.velquist.E2eStandin
copy_bus_player() {
  mkdir -p "$work/bin"
  bus_player=$work/bin/standin_bus_player.py
  cp "$source_dir/tests/e2e/standin_bus_player.py" "$bus_player" ||
    fail "no bus stand-in in $source_dir/tests/e2e"
  needs_no_escape "$bus_player"
}
setup_bus_player() {
  copy_bus_player
  local window_option=""
  [ "$player" = bus-window ] && window_option="--window $(exec_arg "$standin")"
  mkdir -p "$XDG_DATA_HOME/dbus-1/services"
  cat >"$XDG_DATA_HOME/dbus-1/services/$bus_application.service" <<EOF
[D-BUS Service]
Name=$bus_application
Exec=/usr/bin/python3 $bus_player $window_option $bus_application
EOF
  local started
  started=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
    fail "no session bus of the case's own"
  export DBUS_SESSION_BUS_ADDRESS=${started%%$'\n'*}
  bus_pid=${started##*$'\n'}
  note "session bus $DBUS_SESSION_BUS_ADDRESS (process $bus_pid)"
}

setup_wine() {
  export WINEPREFIX=$work/wineprefix WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # A server that stays up between the players makes each start quick; "wineserver -k" ends it.
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p || fail "wineserver did not start"
  local started
  started=$(now_ms)
  timeout 240 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 ||
    fail "wineboot --init failed: $(cat "$work/wineboot.log")"
  note "wine prefix ready in $(($(now_ms) - started)) ms"

  # When its last program ends, Wine shuts its own background processes down, and the next
  # program then waits some twelve seconds for its first window: longer than an entry plays.
  # A console that waits on a pipe for commands keeps them running between the players.
  mkfifo "$work/keeper.in"
  "$wine" cmd.exe <"$work/keeper.in" >"$work/keeper.out" 2>&1 &
  exec {keeper_fd}>"$work/keeper.in"

  # Open and close the stand-in once, so that the program is blamed for nothing that is the
  # stand-in's or Wine's.
  started=$(now_ms)
  mkdir -p "$work/warmup"
  spc_file warmup.spc "$work/warmup"
  VELQUIST_STANDIN_LOG=$work/warmup.log "$wine" "$standin" "$work/warmup/warmup.spc" \
    >"$work/warmup.out" 2>&1 &
  local warm_pid=$! warm_window=""
  warm_window_shown() {
    warm_window=$(windows_named '^warmup\.spc - WinSPC$' | head -n1)
    [ -n "$warm_window" ]
  }
  wait_for 120 "the Windows stand-in's first window" warm_window_shown
  wmctrl -i -c "$warm_window"
  warm_ended() { ! kill -0 "$warm_pid" 2>/dev/null; }
  wait_for 30 "the Windows stand-in to end after its window was closed" warm_ended
  grep -q '^close ' "$work/warmup.log" ||
    fail "the Windows stand-in did not log its close: $(cat "$work/warmup.log")"
  note "Windows stand-in warmed up in $(($(now_ms) - started)) ms"
}

# A Unix path as Wine's programs see it, on drive Z:.
wine_path() { printf 'Z:%s' "${1//\//\\}"; }

# A path as the program under test names it.
program_path() {
  if [ "$program" = windows ]; then wine_path "$1"; else printf '%s' "$1"; fi
}

# The stand-in as the program registered for ".spc" in the prefix's registry, machine-wide as
# Wine reads file types.
register_windows_player() {
  local class='HKLM\Software\Classes\Velquist.E2ESpcPlayer'
  "$wine" reg add 'HKLM\Software\Classes\.spc' /ve /d Velquist.E2ESpcPlayer /f \
    >"$work/reg.out" 2>&1 || fail "cannot register .spc: $(cat "$work/reg.out")"
  "$wine" reg add "$class\\shell\\open\\command" /ve /d "\"$(wine_path "$standin")\" \"%1\"" /f \
    >"$work/reg.out" 2>&1 || fail "cannot register the stand-in: $(cat "$work/reg.out")"
  note "stand-in registered for .spc in the Wine prefix"
}

# registry_snapshot FILE: the user's part of the prefix's registry, where a program keeps its
# settings, as "reg export" writes it. (Wine's own services fill in the machine's part in the
# background meanwhile.) Left out are the keys the system itself keeps for any program: the
# common file dialog's last folder per program (ComDlg32), the empty Explorer "Advanced" key
# that Wine's file dialog makes the second time it opens, and Wine's passing settings.
registry_snapshot() {
  local part
  : >"$1"
  for part in HKCU; do
    "$wine" reg export "$part" "$(wine_path "$work/export.reg")" /y >"$work/reg.out" 2>&1 ||
      fail "cannot export $part: $(cat "$work/reg.out")"
    iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r' |
      awk '/^\[/ { skip = /\\Explorer\\ComDlg32/ || /\\Explorer\\Advanced\]/ ||
                         /\\Wine\\Temporary System Parameters/ }
           !skip' >>"$1"
  done
}

# This file's folder; a runner that loads this file (the soak test) sets it first.
e2e_dir=${e2e_dir:-$(dirname "$(realpath "$0")")}
# spc_file NAME [FOLDER]: a silent SPC file NAME in FOLDER (the list's folder by default).
# shellcheck source=tests/e2e/silent-spc.sh
. "$e2e_dir/silent-spc.sh"
# shellcheck source=tests/e2e/process-start.sh
. "$e2e_dir/process-start.sh"
# audacious ends a track that starts with a long silence at once: it gets a tone.
spc_file() {
  if [ "$player" = audacious ]; then
    tone_spc "${2:-$list_dir}/$1"
  else
    silent_spc "${2:-$list_dir}/$1"
  fi
}

# Whether the process has ended and waits to be collected (a zombie): an mpv that GIO
# started belongs to whoever collects orphans, which may take its time.
ended_process() { [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# For mpv: writes "start <file> <cwd> <ms>" when an mpv process playing a file of the list
# appears, and "close <file> <ms>" once that process shows no window any more. The start is
# the process's own start time (the kernel's, in clock ticks after boot), so that it does not
# depend on how quickly the watcher comes round on a busy machine.
watch_mpv() {
  local -A file_of=() shown=()
  local pid file started
  while :; do
    for pid in $(pgrep -x mpv); do
      [ -n "${file_of[$pid]:-}" ] && continue
      file=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | tail -n1)
      [[ $file == "$list_dir"/* ]] || continue
      file_of[$pid]=$file
      started=$(process_start_ms "$pid") || continue
      echo "start $file $(readlink "/proc/$pid/cwd") $started" >>"$log"
    done
    for pid in "${!file_of[@]}"; do
      [ "${file_of[$pid]}" = done ] && continue
      if [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; then
        shown[$pid]=1
      elif [ -n "${shown[$pid]:-}" ] || ! kill -0 "$pid" 2>/dev/null || ended_process "$pid"; then
        echo "close ${file_of[$pid]} $(now_ms)" >>"$log"
        file_of[$pid]=done
      fi
    done
    sleep 0.05
  done
}

# tagged_spc_file NAME TTT: the same silent SPC file, with an ID666 tag whose length (at
# 0xA9) is the text TTT, as libgme reads it.
tagged_spc_file() {
  spc_file "$1"
  local file=$list_dir/$1
  printf '\x1a' | dd of="$file" bs=1 seek=$((0x23)) conv=notrunc status=none
  printf '%s' "$2" | dd of="$file" bs=1 seek=$((0xa9)) conv=notrunc status=none
}

# write_list FILE LINE_END NAME,TIME...
write_list() {
  local file=$1 line_end=$2
  shift 2
  : >"$file"
  local entry
  for entry in "$@"; do printf '%s%b' "$entry" "$line_end" >>"$file"; done
}

# ---------------------------------------------------------------- the user's actions

# start_velquist [ARG...]: starts the program with ARGs, in $start_in (default: another folder).
start_velquist() {
  : >"$log"
  # Started from another folder, so that the player's working directory shows which folder
  # the program hands it.
  (
    cd "${start_in:-$work/elsewhere}" || exit 1
    # Only the test holds Wine's keeper pipe open, so that closing it ends the keeper.
    [ -n "$keeper_fd" ] && exec {keeper_fd}>&-
    if [ "$program" = windows ]; then
      exec "$wine" "$velquist" "$@" >"$work/velquist.out" 2>"$work/velquist.err"
    fi
    exec "$velquist" "$@" >"$work/velquist.out" 2>"$work/velquist.err"
  ) &
  velquist_pid=$!
  velquist_is_child=1
  wait_for 30 "the main window \"Velquist\"" main_window_shown
  note "main window $main_window"
}

main_window_shown() {
  velquist_alive
  main_window=$(windows_named '^Velquist$' | head -n1)
  [ -n "$main_window" ]
}

focus_window() {
  if window_manager_runs; then
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
  else
    xdotool windowfocus --sync "$1" >/dev/null 2>&1
  fi
  wait_for 5 "window $1 to get the focus" has_focus "$1"
}
has_focus() {
  if window_manager_runs; then
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
  else
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
  fi
}

# click_at X Y: clicks the main window at X, Y of its client area; notes the time in clicked_ms.
click_at() {
  velquist_alive
  # "mousemove --sync" waits some fifteen seconds for a motion when the pointer is already
  # there (a second click on the same button): one pixel off first, so that it always moves.
  xdotool mousemove --window "$main_window" "$1" $(($2 + 1))
  xdotool mousemove --sync --window "$main_window" "$1" "$2"
  clicked_ms=$(now_ms)
  xdotool click 1
}

# type_into_open_dialog PATH: clicks "Open Spc List", types PATH into the dialog and presses
# Return.
type_into_open_dialog() {
  local path=$1 dialog=""
  click_at 50 28
  dialog_shown() {
    velquist_alive
    dialog=$(windows_named '^Open Spc List$' | head -n1)
    [ -n "$dialog" ]
  }
  wait_for 15 "the dialog \"Open Spc List\"" dialog_shown
  focus_window "$dialog"
  xdotool type --delay 5 "$(program_path "$path")"
  xdotool key Return
  note "typed $path"
}

# open_list PATH: opens the list PATH through the dialog, which closes.
open_list() {
  type_into_open_dialog "$1"
  dialog_gone() { [ -z "$(windows_named '^Open Spc List$')" ]; }
  wait_for 10 "the dialog to close after Return" dialog_gone
  note "opened $1"
}

click_play() {
  click_at 150 28
  play_clicked_ms=$clicked_ms
  note "clicked Play"
}

# Closes the program as the user does, through the window manager, and checks that it ends
# well (in the sanitizer build a leak or a fault makes the exit code nonzero). The window
# manager is asked as a taskbar's close asks it (_NET_CLOSE_WINDOW): a pressed Alt+F4 was now
# and then lost on a loaded machine, and it needs the focus, which the players keep taking.
close_velquist() {
  if ! window_manager_runs; then
    kill "$velquist_pid"
    wait "$velquist_pid" 2>/dev/null
    velquist_pid=""
    return
  fi
  wmctrl -i -c "$main_window"
  local pid=$velquist_pid
  velquist_ended() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for 20 "velquist to end after its window was closed" velquist_ended
  velquist_pid=""
  # A program that the desktop started is not this shell's child: its exit code is not seen.
  [ "$velquist_is_child" = 1 ] || return
  wait "$pid"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "velquist ended with exit code $rc"
}

# ---------------------------------------------------------------- what the player saw

log_lines() { grep -c '' "$log" || true; }
close_count() { grep -c '^close ' "$log" || true; }

# The path and working directory as the player sees them: Wine shows Unix folders on Z:.
expected_cwd() {
  local folder
  folder=$(cd "$(dirname "$velquist")" && pwd -P)
  if [ "$player" = wine ]; then
    printf 'Z:%s' "${folder//\//\\}"
  elif [ "$player" = bus ] || [ "$player" = bus-window ]; then
    # The session bus starts the player in a folder of its own choosing.
    printf '/'
  else
    printf '%s' "$folder"
  fi
}

# millis_of PREFIX: the time on the log line that is PREFIX followed by a number, or nothing.
millis_of() {
  local line
  while IFS= read -r line; do
    if [[ $line == "$1"* ]]; then
      local rest=${line#"$1"}
      [[ $rest =~ ^[0-9]+$ ]] && { echo "$rest"; return; }
    fi
  done <"$log"
}

no_player_left() {
  [ -z "$(standin_pids)" ] && [ -z "$(xdotool search --name ' - WinSPC$' 2>/dev/null)" ] &&
    [ -z "$(xdotool search --class '^mpv$' 2>/dev/null)" ]
}

# check_played NAME,TIME...: every entry started in order in the list's folder with the
# program's folder as working directory, and closed at its time.
check_played() {
  local cwd count=$#
  cwd=$(expected_cwd)
  enough_closes() {
    velquist_alive
    [ "$(close_count)" -ge "$count" ]
  }
  local total=0 entry
  for entry in "$@"; do total=$((total + 10#${entry##*,})); done
  wait_for $((total + 20)) "$count players to be started and closed" enough_closes

  local starts
  starts=$(grep '^start ' "$log" | cut -d' ' -f2 | tr '\n' ' ')
  local expected_starts=""
  for entry in "$@"; do expected_starts+="$(program_path "$list_dir/${entry%,*}") "; done
  [ "$starts" = "$expected_starts" ] ||
    fail "players started for: $starts; expected: $expected_starts"

  # An entry's clock starts when its player is launched: on the Play click for the first
  # entry, right after the previous window was asked to close for the others. So each window
  # is asked to close the entry's time after the previous one (or the click), and, with a
  # player that starts at once, the entry's time after the player logged its start. Wine
  # takes a few hundred milliseconds to start a program, so for it only the first holds.
  # Half a second covers launching and scheduling.
  #
  # mpv takes up to a second, on a busy machine, to take its window down once asked, so its
  # "close" lines (seen by the watcher) come late. For mpv the entry's time is measured from
  # its player's start to the next player's start, which follows the close request at once,
  # and each window must be gone soon after the request (the last: soon after its time).
  local tolerance=500
  printf '%-11s %4s %10s %10s %14s %9s %14s %9s\n' entry time "start (ms)" "close (ms)" \
    "close-previous" offset "close-start" offset
  local k=0 failures=""
  local -a names=() seconds=() starts=() closes=()
  for entry in "$@"; do
    names+=("${entry%,*}")
    seconds+=($((10#${entry##*,})))
    local file start close
    file=$(program_path "$list_dir/${entry%,*}")
    start=$(millis_of "start $file $cwd ")
    [ -n "$start" ] || fail "entry $k: no start line \"start $file $cwd <ms>\""
    close=$(millis_of "close $file ")
    [ -n "$close" ] || fail "entry $k: no close line for $file"
    starts+=("$start")
    closes+=("$close")
    k=$((k + 1))
  done
  local previous=$play_clicked_ms
  for ((k = 0; k < count; k++)); do
    local due=$((seconds[k] * 1000))
    local since_previous=$((closes[k] - previous)) held=$((closes[k] - starts[k]))
    local late=$((since_previous - due)) held_off=$((held - due))
    if mpv_like; then
      if ((k + 1 < count)); then
        local played=$((starts[k + 1] - starts[k]))
        { [ "$played" -gt $((due + 700)) ] || [ "$played" -lt $((due - 700)) ]; } &&
          failures+=" ${names[k]} played ${played} ms, not ${due};"
        local gone=$((closes[k] - starts[k + 1]))
        { [ "$gone" -lt -700 ] || [ "$gone" -gt 2000 ]; } &&
          failures+=" ${names[k]}'s window went ${gone} ms after the next start;"
      elif [ "$held_off" -lt -500 ] || [ "$held_off" -gt 2000 ]; then
        failures+=" ${names[k]} closed ${held_off} ms off its time after its start;"
      fi
    elif [ "$player" = bus-window ]; then
      # The next entry is launched once the previous player, which lingers after its window
      # has closed, is gone: each entry's time runs from its own start, and the wait before
      # it is never over a second.
      [ "${held_off#-}" -gt "$tolerance" ] &&
        failures+=" ${names[k]} closed ${held_off} ms off its time after its start;"
      if [ "$late" -lt -"$tolerance" ] || [ "$late" -gt $((1000 + tolerance)) ]; then
        failures+=" ${names[k]} closed ${late} ms off its time;"
      fi
    elif [ "${late#-}" -gt "$tolerance" ]; then
      failures+=" ${names[k]} closed ${late} ms off its time;"
    fi
    if [ "$player" = native ] && [ "${held_off#-}" -gt 500 ]; then
      failures+=" ${names[k]} closed ${held_off} ms off its time after its start;"
    fi
    printf '%-11s %4s %10d %10d %11d ms %+6d ms %11d ms %+6d ms\n' "${names[k]}" \
      "${seconds[k]}" $((starts[k] - play_clicked_ms)) $((closes[k] - play_clicked_ms)) \
      "$since_previous" "$late" "$held" "$held_off"
    previous=${closes[k]}
  done
  [ -z "$failures" ] || fail "not at the entries' times:$failures"

  wait_for 10 "every player to end and its window to go" no_player_left

  # After the last entry the clock stops: nothing more is started.
  local lines
  lines=$(log_lines)
  sleep 2
  velquist_alive
  [ "$(log_lines)" = "$lines" ] || fail "something happened after the last entry"
  note "nothing more happened in the 2 s after the last entry"
}

# ---------------------------------------------------------------- the cases

# write_songs_list LINE_END TIME1 TIME2 TIME3: first.spc, second.spc and third.spc with these
# times, listed in $list_dir/songs.spl; their entries ("NAME,TIME") are left in `songs`.
songs=()
write_songs_list() {
  local line_end=$1
  shift
  local -a names=(first.spc second.spc third.spc) entry_times=("$@")
  [ "${#entry_times[@]}" -eq 3 ] || fail "three times are needed, not: $*"
  local k
  songs=()
  for k in 0 1 2; do
    spc_file "${names[k]}"
    songs+=("${names[k]},${entry_times[k]}")
  done
  write_list "$list_dir/songs.spl" "$line_end" "${songs[@]}"
}

case_plays_list() {
  local -a entry_times=()
  read -r -a entry_times <<<"$times"
  write_songs_list "$1" "${entry_times[@]}"
  # Without a window, mpv is asked to end: the user's own mpv, playing a file of the same
  # name, is never.
  if [ "$player" = mpv-nowindow ]; then
    mkdir -p "$work/own"
    spc_file first.spc "$work/own"
    mpv --ao=null --force-window=no --no-video --keep-open=yes -- "$work/own/first.spc" \
      >/dev/null 2>&1 &
    own_mpv=$!
  fi
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  check_played "${songs[@]}"
  if [ -n "$own_mpv" ]; then
    kill -0 "$own_mpv" 2>/dev/null || fail "the user's own mpv was ended"
    kill "$own_mpv"
    own_mpv=""
    note "the user's own mpv played on"
  fi
  # A player's question is never what gets closed while its main window is there.
  if grep -q '^dialog ' "$log"; then fail "a player's dialog was closed: $(cat "$log")"; fi
  close_velquist
}

# The list is not written by hand: velquist-mklist writes it for the folder, in natural order
# (track9 before track10) and with each file's tagged length.
case_plays_made_list() {
  [ -x "$mklist" ] || fail "plays-made-list needs an executable --mklist"
  tagged_spc_file track10.spc 001
  tagged_spc_file track11.spc 003
  tagged_spc_file track9.spc 002
  "$mklist" -o "$list_dir/game.spl" "$list_dir" 2>"$work/mklist.err" ||
    fail "velquist-mklist failed: $(cat "$work/mklist.err")"
  [ ! -s "$work/mklist.err" ] || fail "velquist-mklist reported: $(cat "$work/mklist.err")"
  printf 'track9.spc,002\r\ntrack10.spc,001\r\ntrack11.spc,003\r\n' |
    cmp -s - "$list_dir/game.spl" || fail "velquist-mklist wrote: $(od -c "$list_dir/game.spl")"
  note "velquist-mklist wrote $list_dir/game.spl"
  start_velquist
  open_list "$list_dir/game.spl"
  click_play
  check_played track9.spc,002 track10.spc,001 track11.spc,003
  close_velquist
}

# on_bus NAME: whether NAME has an owner on the case's session bus.
on_bus() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

# audacious plays into SDL's silent device, which keeps real time (ALSA's null device takes a
# whole track at once). Its output is the one enabled in the plugin registry that its first
# start writes, so a first start without a window writes it, and SDL is then put in place of
# whatever that start found.
prepare_audacious() {
  export SDL_AUDIODRIVER=dummy
  audacious --headless >"$work/audacious-first.log" 2>&1 &
  local first=$!
  wait_for 20 "audacious's first start" on_bus org.atheme.audacious
  kill "$first"
  wait "$first" 2>/dev/null
  local registry=$XDG_CONFIG_HOME/audacious/plugin-registry
  [ -f "$registry" ] || fail "audacious wrote no plugin registry: $(cat "$work/audacious-first.log")"
  awk '$1 ~ /^(transport|playlist|input|effect|output|vis|general|iface)$/ { kind = $1; path = $2 }
       kind == "output" && $1 == "enabled" { $2 = (path ~ /\/sdlout\.so$/) ? 1 : 0 }
       { print }' "$registry" >"$registry.new" && mv "$registry.new" "$registry"
  grep -q 'sdlout.so' "$registry" || fail "audacious has no SDL output"
}

# For audacious: writes "start <file> <ms>" when its control says it plays a file it did not
# play before, and "stop <file> <ms>" or "close <file> <ms>" when its control is asked to stop
# or to quit (the file being the one playing), as the stand-ins log them. One monitor of the
# case's bus sees both, in the order they happened.
watch_audacious() {
  mkfifo "$work/monitor.fifo"
  dbus-monitor --session \
    "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
    "type='method_call',interface='org.mpris.MediaPlayer2.Player',member='Stop'" \
    "type='method_call',interface='org.mpris.MediaPlayer2',member='Quit'" \
    >"$work/monitor.fifo" 2>/dev/null &
  watcher_pids+=($!)
  (
    local line next="" status="" url="" file="" last=""
    while IFS= read -r line; do
      : >"$work/monitor.ready"
      # A changed property's value is on the line after its name.
      if [[ $next && $line =~ variant[[:space:]]+string[[:space:]]\"(.*)\"$ ]]; then
        printf -v "$next" '%s' "${BASH_REMATCH[1]}"
      fi
      next=""
      case $line in
        *'string "xesam:url"'*) next=url ;;
        *'string "PlaybackStatus"'*) next=status ;;
        *"member=Stop"*) echo "stop ${last:-none} $(now_ms)" >>"$log" ;;
        *"member=Quit"*) echo "close ${last:-none} $(now_ms)" >>"$log" ;;
      esac
      [ "$status" = Playing ] && [[ $url == file://* ]] || continue
      file=${url#file://}
      file=${file%\?[0-9]*}
      file=$(printf '%b' "${file//%/\\x}")
      [ "$file" = "$last" ] && continue
      last=$file
      echo "start $file $(now_ms)" >>"$log"
    done <"$work/monitor.fifo"
  ) &
  watcher_pids+=($!)
  wait_for 10 "the watch on audacious's control" test -e "$work/monitor.ready"
}

# Players on the bus that never answer: each owns its media player control, then is stopped.
start_hung_players() {
  local k
  for ((k = 0; k < hung; k++)); do
    (cd "$work/elsewhere" && exec /usr/bin/python3 "$bus_player" "org.velquist.E2eHung$k") &
    hung_pids+=($!)
    wait_for 10 "hung player $k on the bus" on_bus "org.mpris.MediaPlayer2.e2ehung$k"
    kill -STOP "${hung_pids[k]}"
  done
  note "$hung players on the bus that never answer"
}

# Asks the program over the bus, again and again, until probe.stop appears; keeps the longest
# time an answer took in probe.max (milliseconds), and notes in probe.failed a call that failed.
probe_window() {
  local longest=0 start took
  echo 0 >"$work/probe.max"
  while [ ! -e "$work/probe.stop" ]; do
    start=$(now_ms)
    gdbus call --session --dest org.mpris.MediaPlayer2.velquist \
      --object-path /org/mpris/MediaPlayer2 --method org.freedesktop.DBus.Peer.Ping \
      --timeout 30 >/dev/null 2>&1 || echo "no answer at $start" >>"$work/probe.failed"
    took=$(($(now_ms) - start))
    if [ "$took" -gt "$longest" ]; then
      longest=$took
      echo "$longest" >"$work/probe.max"
    fi
    sleep 0.05
  done
}

# The user's own copy of the player, started before the program and from elsewhere.
start_own_copy() {
  if [ "$player" = audacious ]; then
    prepare_audacious
    (cd "$work/elsewhere" && exec audacious) >"$work/audacious.log" 2>&1 &
    own_player=$!
    wait_for 20 "the user's own audacious" on_bus org.mpris.MediaPlayer2.audacious
    watch_audacious
  else
    (cd "$work/elsewhere" && exec /usr/bin/python3 "$bus_player" ${own_copy_option:-} \
      "$bus_application" ${own_copy_file:-}) &
    own_player=$!
    wait_for 10 "the user's own copy of the player" on_bus "$bus_application"
  fi
  note "the user's own copy of the player runs (process $own_player)"
}

# The user's own copy of the player runs first; the program's launches hand it the files.
case_own_copy() {
  local -a entry_times=()
  read -r -a entry_times <<<"$times"
  write_songs_list '\r\n' "${entry_times[@]}"
  local -a names=("${songs[@]%,*}")
  start_own_copy
  # Off the entry's time by at most this much: more with players on the bus that never
  # answer, which the ending gives up on after a while.
  local tolerance=500
  if [ "$hung" -gt 0 ]; then
    start_hung_players
    tolerance=1500
  fi
  start_velquist
  open_list "$list_dir/songs.spl"
  if [ "$hung" -gt 0 ]; then
    wait_for 10 "the program on the bus" on_bus org.mpris.MediaPlayer2.velquist
    probe_window &
    probe_pid=$!
  fi
  click_play
  local k total=0
  for k in 0 1 2; do total=$((total + 10#${entry_times[k]})); done
  three_stops() { velquist_alive; [ "$(grep -c '^stop ' "$log")" -ge 3 ]; }
  wait_for $((total + 20)) "the user's copy to be stopped three times" three_stops
  if [ "$hung" -gt 0 ]; then
    touch "$work/probe.stop"
    wait "$probe_pid"
    probe_pid=""
    local longest
    longest=$(cat "$work/probe.max")
    note "the program answered on the bus within $longest ms throughout"
    [ ! -e "$work/probe.failed" ] || fail "the program did not answer: $(cat "$work/probe.failed")"
    # Generous, for a loaded machine: a window held up by the players would take seconds.
    [ "$longest" -le 1500 ] || fail "the program took $longest ms to answer on the bus"
  fi
  local starts previous=$play_clicked_ms failures=""
  starts=$(grep '^start ' "$log" | cut -d' ' -f2 | tr '\n' ' ')
  [ "$starts" = "$list_dir/first.spc $list_dir/second.spc $list_dir/third.spc " ] ||
    fail "the user's copy played: $starts"
  for k in 0 1 2; do
    local stop late
    stop=$(millis_of "stop $list_dir/${names[k]} ")
    [ -n "$stop" ] || fail "no stop for ${names[k]}"
    late=$((stop - previous - 10#${entry_times[k]} * 1000))
    printf '%-11s stopped %+6d ms off its time\n' "${names[k]}" "$late"
    [ "${late#-}" -le "$tolerance" ] || failures+=" ${names[k]} stopped ${late} ms off its time;"
    previous=$stop
  done
  [ -z "$failures" ] || fail "not at the entries' times:$failures"
  if grep -q '^close ' "$log"; then fail "the user's own copy was asked to quit"; fi
  sleep 2
  kill -0 "$own_player" 2>/dev/null || fail "the user's own copy of the player has ended"
  [ "$(grep -c '^stop ' "$log")" = 3 ] || fail "something happened after the last entry"
  if [ "$player" = audacious ]; then
    local status
    status=$(playerctl --player=audacious status 2>&1)
    [ "$status" = Stopped ] || fail "the user's audacious is not stopped: $status"
  fi
  note "the user's own copy was stopped at each entry's time and runs on"
  kill "$own_player"
  wait "$own_player" 2>/dev/null
  own_player=""
  close_velquist
}

# The user's own copy runs, playing the user's own music, and refuses the entry's file that
# the desktop hands it by name: Velquist finds no player of the entry, asks nothing of the
# user's copy, and stops.
case_own_copy_refuses() {
  local -a entry_times=()
  read -r -a entry_times <<<"$times"
  write_songs_list '\r\n' "${entry_times[@]}"
  mkdir -p "$work/own"
  spc_file music.spc "$work/own"
  own_copy_option=--refuse own_copy_file=$work/own/music.spc
  start_own_copy
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  refused() { velquist_alive; grep -q "^refuse $list_dir/first.spc " "$log"; }
  wait_for 10 "the user's copy to be handed the first file" refused
  # Past the first entry's time, with time to spare for a stop that should not come.
  sleep $((10#${entry_times[0]} + 3))
  velquist_alive
  if grep -q '^stop ' "$log"; then fail "the user's own copy was asked to stop"; fi
  if grep -q '^close ' "$log"; then fail "the user's own copy was asked to quit"; fi
  [ "$(grep -c '^refuse ' "$log")" = 1 ] || fail "more entries were started: $(cat "$log")"
  kill -0 "$own_player" 2>/dev/null || fail "the user's own copy of the player has ended"
  note "the user's own copy, which refused the file, plays on unasked"
  kill "$own_player"
  wait "$own_player" 2>/dev/null
  own_player=""
  close_velquist
}

# expect_message_box WHAT: a message box titled "Velquist", owned by the main window, is shown;
# Return closes it.
expect_message_box() {
  local box=""
  box_shown() {
    velquist_alive
    box=$(windows_named '^Velquist$' | grep -vx "$main_window" | head -n1)
    [ -n "$box" ]
  }
  wait_for 10 "a message box titled \"Velquist\" ($1)" box_shown
  local props
  props=$(xprop -id "$box" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE 2>/dev/null)
  [[ $props == *"WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$main_window")"* ]] ||
    fail "the \"Velquist\" window $box does not belong to the main window: $props"
  [[ $props == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || fail "window $box is not a dialog: $props"
  # Wine keeps its modal windows modal itself, without telling the window manager.
  if [ "$program" != windows ]; then
    [[ $props == *_NET_WM_STATE_MODAL* ]] || fail "the message box is not modal: $props"
  fi
  note "message box $box shown ($1)"

  focus_window "$box"
  xdotool key Return
  box_gone() { ! xdotool search --onlyvisible --name '^Velquist$' 2>/dev/null | grep -qx "$box"; }
  wait_for 10 "the message box to close after Return" box_gone
}

# Nothing was started, and nothing follows (the clock never ran).
expect_nothing_started() {
  sleep 1.5
  velquist_alive
  [ "$(log_lines)" = 0 ] || fail "a player was started: $(cat "$log")"
  no_player_left || fail "a player is running"
  note "nothing was started"
}

case_picked_time() {
  # The first time leaves room for bringing the window back and picking, under Wine too. The
  # arrow keys pass the second entry's time on their way to the last: it is one that the
  # count cannot have reached while they do (the pick comes some two seconds after Play).
  local -a entry_times=(010 005 012)
  write_songs_list '\r\n' "${entry_times[@]}"
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  local played_at=$play_clicked_ms
  # The player's window comes up and takes the focus: once it is there, bring the program back.
  # The time box lies at 3000, 240 twips (200, 16 pixels), 1095 by 315 twips (73 by 21).
  first_player_shown() { [ -n "$(windows_named '^first\.spc - WinSPC$')" ]; }
  wait_for 8 "the first entry's player window" first_player_shown
  sleep 0.5
  focus_window "$main_window"
  click_at 230 26
  sleep 0.3
  xdotool key --delay 100 Down Down Down
  play_clicked_ms=$played_at
  note "picked the last time in the time box"
  check_played "first.spc,${entry_times[2]}" "second.spc,${entry_times[1]}" \
    "third.spc,${entry_times[2]}"
  close_velquist
}

case_opened_from_file_manager() {
  [ -n "$source_dir" ] || fail "opened-from-file-manager needs --source-dir"
  needs_no_escape "$velquist"
  cp "$source_dir/data/velquist-list.xml" "$XDG_DATA_HOME/mime/packages/"
  update-mime-database "$XDG_DATA_HOME/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
  sed "s|^Exec=velquist |Exec=$(exec_arg "$velquist") |" "$source_dir/data/velquist.desktop" \
    >"$XDG_DATA_HOME/applications/velquist.desktop"
  gio mime application/x-velquist-list velquist.desktop >/dev/null ||
    fail "velquist.desktop cannot be made the default for its lists"

  local -a the_list=(first.spc,002 second.spc,001)
  spc_file first.spc
  spc_file second.spc
  write_list "$list_dir/songs.spl" '\r\n' "${the_list[@]}"
  local type
  type=$(gio info -a standard::content-type "$list_dir/songs.spl" | sed -n 's/.*content-type: //p')
  [ "$type" = application/x-velquist-list ] || fail "songs.spl is taken for $type"

  : >"$log"
  (cd "$work/elsewhere" && gio open "$list_dir/songs.spl") || fail "gio open failed"
  velquist_is_child=0
  started() { velquist_pid=$(pgrep -f -- "^$velquist " | head -n1); [ -n "$velquist_pid" ]; }
  wait_for 15 "velquist started by gio open" started
  wait_for 30 "the main window \"Velquist\"" main_window_shown
  note "gio open started velquist ($velquist_pid) with the list"
  click_play
  check_played "${the_list[@]}"
  close_velquist
}

# mpris PLAYERCTL-ARGS...: playerctl against Velquist's media player name.
mpris() { playerctl --player=velquist "$@" 2>>"$work/playerctl.err"; }

# expect_log COUNT LINE-PREFIX...: the log reaches COUNT lines, the last ones starting with
# the prefixes given, in order.
expect_log() {
  local count=$1
  shift
  log_has() { velquist_alive; [ "$(log_lines)" -ge "$count" ]; }
  wait_for 10 "$count lines in the player's log" log_has
  [ "$(log_lines)" = "$count" ] || fail "more happened than expected: $(cat "$log")"
  local line=$((count - $# + 1)) prefix
  for prefix in "$@"; do
    [[ $(sed -n "${line}p" "$log") == "$prefix"* ]] || fail "line $line is not $prefix: $(cat "$log")"
    line=$((line + 1))
  done
}

# expect_playing STATUS [TITLE]: what the media controls are told.
expect_playing() {
  local status=""
  told() { velquist_alive; status=$(mpris status); [ "$status" = "$1" ]; }
  wait_for 5 "the status $1 (last: $status)" told "$1"
  [ $# -eq 1 ] && return
  local title url length
  title=$(mpris metadata xesam:title)
  url=$(mpris metadata xesam:url)
  length=$(mpris metadata mpris:length)
  [ "$title" = "$2" ] || fail "the title is $title, not $2"
  [ "$url" = "file://$list_dir/$2" ] || fail "the address is $url"
  [ "$length" = 10000000 ] || fail "the length is $length"
  note "told: $(mpris metadata --format '{{status}} {{xesam:title}} {{mpris:length}} {{mpris:trackid}}')"
}

case_media_controls() {
  command -v playerctl >/dev/null || fail "media-controls needs playerctl"
  spc_file first.spc
  spc_file second.spc
  spc_file third.spc
  write_list "$list_dir/songs.spl" '\r\n' first.spc,010 second.spc,010
  write_list "$list_dir/more.spl" '\r\n' third.spc,002
  start_velquist
  expect_playing Stopped
  mpris open "file://$list_dir/songs.spl" || fail "playerctl open refused the list"
  # A second start hands its list to the running program and ends.
  local second_rc=0
  (cd "$work/elsewhere" && timeout 20 "$velquist" "$list_dir/more.spl") || second_rc=$?
  [ "$second_rc" = 0 ] || fail "the second start ended with $second_rc"
  [ "$(windows_named '^Velquist$' | wc -l)" = 1 ] || fail "the second start showed a window"
  note "the second start handed over more.spl"

  mpris play
  expect_log 1 "start $list_dir/first.spc"
  expect_playing Playing first.spc
  mpris next
  expect_log 3 "close $list_dir/first.spc" "start $list_dir/second.spc"
  expect_playing Playing second.spc
  note "next ended first.spc at once"
  mpris stop
  expect_log 4 "close $list_dir/second.spc"
  expect_playing Stopped
  sleep 1.5
  expect_log 4 "close $list_dir/second.spc"
  note "stop closed second.spc and nothing followed"
  # Play starts the entry where the list stopped; Next then reaches the handed-over list.
  mpris play
  expect_log 5 "start $list_dir/second.spc"
  mpris next
  expect_log 7 "close $list_dir/second.spc" "start $list_dir/third.spc"
  expect_log 8 "close $list_dir/third.spc"
  expect_playing Stopped
  note "the last entry ended at its time"
  close_velquist
}

# player_shown NAME: waits for the player's window for the file NAME, which takes the focus when
# it comes up; the main window is activated after that.
player_shown() {
  shown() { [ -n "$(windows_named "^${1//./\\.} - WinSPC$")" ]; }
  wait_for 10 "the player's window for $1" shown "$1"
  sleep 0.5
}

# media_key KEY: the key pressed with the main window active.
media_key() {
  focus_window "$main_window"
  xdotool key "$1"
  note "pressed $1"
}

# start_again ARG...: a second start of the program, from another folder, which must end at
# once with exit code 0 and show no window of its own.
start_again() {
  local rc=0
  (
    cd "$work/elsewhere" || exit 1
    [ -n "$keeper_fd" ] && exec {keeper_fd}>&-
    exec timeout 30 "$wine" "$velquist" "$@" >"$work/second.out" 2>&1
  ) || rc=$?
  [ "$rc" = 0 ] || fail "the second start ($*) ended with $rc"
  [ "$(windows_named '^Velquist$' | wc -l)" = 1 ] || fail "the second start ($*) showed a window"
  note "a second start ($*) ended"
}

case_windows_desktop() {
  [ "$program" = windows ] || fail "windows-desktop needs --program windows"
  [ -x "$dropper" ] || fail "windows-desktop needs an executable --dropper"
  spc_file first.spc
  spc_file second.spc
  spc_file third.spc
  # The lists share a folder: the entries are found in the folder of the list opened last.
  write_list "$list_dir/songs.spl" '\r\n' first.spc,010 second.spc,010
  write_list "$list_dir/more.spl" '\r\n' third.spc,010
  write_list "$list_dir/last.spl" '\r\n' first.spc,002
  # Opening songs.spl moves the current folder to list\: the second path means list\more.spl
  # only when it was made whole before.
  start_in=$work start_velquist 'list\songs.spl' 'list\more.spl'
  local first second third
  first=$(program_path "$list_dir/first.spc")
  second=$(program_path "$list_dir/second.spc")
  third=$(program_path "$list_dir/third.spc")
  sleep 1
  click_play
  expect_log 1 "start $first"
  player_shown first.spc
  media_key XF86AudioNext
  expect_log 3 "close $first" "start $second"
  note "next track ended first.spc at once"
  start_again '..\list\last.spl'
  player_shown second.spc
  media_key XF86AudioNext
  expect_log 5 "close $second" "start $third"
  player_shown third.spc
  media_key XF86AudioStop
  expect_log 6 "close $third"
  sleep 1.5
  expect_log 6 "close $third"
  note "stop closed third.spc and nothing followed"
  # A second start without lists ends too. (The running window is asked to come to the
  # front; under Wine and openbox here the focus stays where it is, so that is not checked.)
  start_again
  # Play starts where the list stopped; the list handed over follows and ends at its time.
  media_key XF86AudioPlay
  expect_log 7 "start $third"
  player_shown third.spc
  media_key XF86AudioNext
  expect_log 9 "close $third" "start $first"
  expect_log 10 "close $first"
  note "the handed-over list played last"
  # A list dropped on the window is opened the same way: a malformed one shows the Open
  # command's message.
  printf 'first.spc,002\r\nsecond.spc,1,0\r\n' >"$list_dir/broken.spl"
  "$dropper" "$main_window" "$list_dir/broken.spl" >"$work/drop.out" 2>&1 ||
    fail "the drop failed: $(cat "$work/drop.out")"
  expect_message_box "a malformed list dropped"
  expect_log 10 "close $first"
  close_velquist
}

# start_at_once LIST...: starts one copy of the program for each list, all at the same moment
# (each waits on a pipe that is opened for all of them at once), from another folder; their
# process ids go into racers.
start_at_once() {
  local gate=$work/gate list
  rm -f "$gate"
  mkfifo "$gate"
  racers=()
  for list in "$@"; do
    (
      cd "$work/elsewhere" || exit 1
      read -r _ <"$gate"
      exec "$velquist" "$list" >>"$work/velquist.out" 2>>"$work/velquist.err"
    ) &
    racers+=($!)
  done
  sleep 0.5
  : >"$gate"
}

# Any number of starts at the same moment, as a file manager starts the program for each of
# several selected lists: one window, holding every list once.
case_handover_race() {
  local n k
  for n in 2 5 20; do
    local -a lists=() expected=()
    for k in $(seq 1 "$n"); do
      spc_file "race${n}_$k.spc"
      write_list "$list_dir/race${n}_$k.spl" '\r\n' "race${n}_$k.spc,001"
      lists+=("$list_dir/race${n}_$k.spl")
      expected+=("start $list_dir/race${n}_$k.spc")
    done
    : >"$log"
    start_at_once "${lists[@]}"
    # All but one end: they handed their lists over.
    local running=()
    settled() {
      running=()
      local pid
      for pid in "${racers[@]}"; do kill -0 "$pid" 2>/dev/null && running+=("$pid"); done
      [ ${#running[@]} -le 1 ] && [ -n "$(windows_named '^Velquist$')" ]
    }
    wait_for 30 "all but one of $n starts to end" settled
    [ ${#running[@]} = 1 ] || fail "all $n starts ended"
    velquist_pid=${running[0]}
    local pid
    for pid in "${racers[@]}"; do
      [ "$pid" = "$velquist_pid" ] && continue
      wait "$pid" || fail "a second start ended with $?"
    done
    sleep 0.5
    [ "$(windows_named '^Velquist$' | wc -l)" = 1 ] ||
      fail "$n starts at once left $(windows_named '^Velquist$' | wc -l) windows"
    main_window=$(windows_named '^Velquist$')
    note "$n starts at once: one window"
    # Every list once: the entries, one a list, play through one after another.
    mpris play
    all_played() { velquist_alive; [ "$(close_count)" -ge "$n" ] && no_player_left; }
    wait_for $((n * 4 + 10)) "the $n entries to play" all_played
    sleep 1.5
    local started
    started=$(grep '^start ' "$log" | cut -d' ' -f1,2 | sort)
    [ "$started" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
      fail "$n starts at once: the window played $(echo "$started" | tr '\n' ';')"
    note "$n starts at once: every list played once"
    close_velquist
  done
}

# Lists in folders with odd names, handed over by a second start: each reaches the running
# window, in order; an argument that is no readable list shows the Open command's message
# there, and never a window of its own.
case_handover_paths() {
  local long=$list_dir k
  for k in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
    long=$long/$(printf 'long%.0s' $(seq 1 62))
  done
  local -a folders=("$list_dir/SNES lists" "$list_dir/100% #1? hits" "$list_dir/été" "$long")
  local -a lists=() names=(space.spc odd.spc letter.spc long.spc)
  local folder
  for folder in "${folders[@]}"; do mkdir -p "$folder"; done
  # The entries are looked for in the folder of the list opened last: the long one.
  for k in 0 1 2 3; do
    write_list "${folders[$k]}/list.spl" '\r\n' "${names[$k]},001"
    spc_file "${names[$k]}"
    cp "$list_dir/${names[$k]}" "$long/"
    lists+=("${folders[$k]}/list.spl")
  done
  start_velquist
  local second_rc=0
  (cd "$work/elsewhere" && timeout 20 "$velquist" "${lists[0]}" "${lists[1]}" "" \
    "${lists[2]}" missing.spl "${lists[3]}") || second_rc=$?
  [ "$second_rc" = 0 ] || fail "the second start ended with $second_rc"
  expect_message_box "an empty argument"
  expect_message_box "a missing list"
  sleep 0.5
  [ "$(windows_named '^Velquist$' | wc -l)" = 1 ] || fail "the second start showed a window"
  note "the second start handed over ${#lists[@]} lists and two that are none"
  mpris play
  four_closed() { velquist_alive; [ "$(close_count)" -ge 4 ]; }
  wait_for 30 "the four entries to play" four_closed
  local started
  started=$(grep '^start ' "$log" | cut -d' ' -f2 | tr '\n' ' ')
  [ "$started" = "$long/space.spc $long/odd.spc $long/letter.spc $long/long.spc " ] ||
    fail "the handed-over lists played: $started"
  note "the four lists played in order"
  close_velquist
}

# Every second start brings the running window to the front, with lists or without, over the
# window the user was in; while a message box waits, the box comes forward and holds the focus.
case_handover_front() {
  spc_file other.spc
  write_list "$list_dir/songs.spl" '\r\n' other.spc,005
  start_velquist
  # Another program's window, where the user is.
  "$standin" "$list_dir/other.spc" >/dev/null 2>&1 &
  local other=""
  other_shown() { other=$(windows_named '^other\.spc - WinSPC$' | head -n1); [ -n "$other" ]; }
  wait_for 10 "another program's window" other_shown
  local front box
  second_start_fronts() {
    focus_window "$other"
    (cd "$work/elsewhere" && timeout 20 "$velquist" "$@") || fail "a second start ended with $?"
    front=$main_window
    [ -n "$box" ] && front=$box
    wait_for 5 "window $front to come to the front after a second start ($*)" has_focus "$front"
  }
  box=""
  second_start_fronts
  note "a second start without lists brought the window forward"
  second_start_fronts "$list_dir/songs.spl"
  note "a second start with a list brought the window forward"
  (cd "$work/elsewhere" && timeout 20 "$velquist" "$list_dir/missing.spl") ||
    fail "a second start ended with $?"
  box_up() { box=$(windows_named '^Velquist$' | grep -vx "$main_window" | head -n1); [ -n "$box" ]; }
  wait_for 10 "the message box for a missing list" box_up
  second_start_fronts
  note "a second start with a box up brought the box forward"
  box=""
  expect_message_box "a missing list"
  close_velquist
}

case_missing_file() {
  spc_file second.spc
  write_list "$list_dir/songs.spl" '\r\n' absent.spc,002 second.spc,001
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  expect_message_box "missing file"
  expect_nothing_started
  close_velquist
}

case_not_spc() {
  printf 'MZ not really a program' >"$list_dir/tool.exe"
  write_list "$list_dir/tools.spl" '\r\n' tool.exe,002
  start_velquist
  open_list "$list_dir/tools.spl"
  click_play
  expect_message_box "not an SPC file"
  expect_nothing_started
  close_velquist
}

case_malformed() {
  spc_file first.spc
  spc_file third.spc
  printf 'first.spc,002\r\nsecond.spc,1,0\r\n' >"$list_dir/broken.spl"
  start_velquist
  # The dialog is gone once the message box is there.
  type_into_open_dialog "$list_dir/broken.spl"
  expect_message_box "malformed list"
  expect_nothing_started
  # The malformed line added nothing to either list, so the next list's entry follows the
  # first one with its own time.
  write_list "$list_dir/more.spl" '\r\n' third.spc,001
  open_list "$list_dir/more.spl"
  click_play
  check_played first.spc,002 third.spc,001
  close_velquist
}

setup_desktop
[ "$player" = wine ] && setup_wine
if mpv_like; then
  watch_mpv &
  watcher_pid=$!
fi
if [ "$program" = windows ]; then
  register_windows_player
  registry_snapshot "$work/registry.before"
fi
all_cases=$case_name
for case_name in ${all_cases//,/ }; do
  note "case $case_name: the $program program with the $player player in $work"
  case "$case_name" in
    plays-list) case_plays_list '\r\n' ;;
    plays-lf-list) case_plays_list '\n' ;;
    missing-file) case_missing_file ;;
    not-spc) case_not_spc ;;
    malformed) case_malformed ;;
    plays-made-list) case_plays_made_list ;;
    picked-time) case_picked_time ;;
    windows-desktop) case_windows_desktop ;;
    opened-from-file-manager) case_opened_from_file_manager ;;
    media-controls) case_media_controls ;;
    own-copy) case_own_copy ;;
    handover-race) case_handover_race ;;
    handover-paths) case_handover_paths ;;
    handover-front) case_handover_front ;;
    own-copy-refuses) case_own_copy_refuses ;;
    *) fail "no case named $case_name" ;;
  esac
  note "PASS $case_name"
done
if [ "$program" = windows ]; then
  # The program keeps no settings: the Open dialog, the message boxes and the plays left the
  # prefix's registry as it was.
  registry_snapshot "$work/registry.after"
  diff "$work/registry.before" "$work/registry.after" >"$work/registry.diff" ||
    fail "the program changed the registry: $(cat "$work/registry.diff")"
  note "the registry is as it was"
fi
exit 0
