#!/usr/bin/env bash
# Drives the real velquist program on a Wayland desktop with no X server at all: a headless
# sway (no XWayland, no DISPLAY), velquist as a native Wayland client typed into with wtype,
# and mpv as the SPC player, also a native Wayland client. A three-entry list plays through:
# each mpv, whose window no X lookup can see, is asked to end at its entry's time, and none
# is left.
#
#   tests/e2e/run-e2e-wayland.sh --velquist PATH [--source-dir DIR] [--times T1,T2,T3]
#
# sway refuses to run as root: run as root, the script runs itself again as the user
# "nobody", in a folder of its own and with a session bus of its own. Set VELQUIST_E2E_KEEP=1
# to keep the case's folder.
set -uo pipefail

velquist="" source_dir="" times="004 003 004"
while [ $# -gt 0 ]; do
  case "$1" in
    --velquist) velquist=$2; shift 2 ;;
    --source-dir) source_dir=$2; shift 2 ;;
    --times) times=${2//,/ }; shift 2 ;;
    *) echo "run-e2e-wayland: unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in sway swaymsg wtype mpv setpriv dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "run-e2e-wayland: needs $tool" >&2; exit 2; }
done
[ -x "$velquist" ] || { echo "run-e2e-wayland: needs an executable --velquist" >&2; exit 2; }
velquist=$(realpath "$velquist")

if [ "$(id -u)" = 0 ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/velquist-wayland.XXXXXX")
  chmod 755 "$work"
  chown 65534:65534 "$work"
  args=(--velquist "$velquist" --times "${times// /,}")
  [ -n "$source_dir" ] && args+=(--source-dir "$(realpath "$source_dir")")
  VELQUIST_WAYLAND_WORK=$work setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$work" dbus-run-session -- bash "$(realpath "$0")" "${args[@]}"
  rc=$?
  if [ "${VELQUIST_E2E_KEEP:-0}" = 1 ]; then echo "run-e2e-wayland: kept $work"; else rm -rf "$work"; fi
  exit $rc
fi

work=${VELQUIST_WAYLAND_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/velquist-wayland.XXXXXX")}
list_dir=$work/list
log=$work/players.log
sway_pid="" velquist_pid="" watcher_pid=""

e2e_lib=$(dirname "$(realpath "$0")")/lib
# shellcheck source=lib/clock.sh
. "$e2e_lib/clock.sh"
# shellcheck source=lib/xdg.sh
. "$e2e_lib/xdg.sh"
# shellcheck source=lib/spc-files.sh
. "$e2e_lib/spc-files.sh"
# shellcheck source=lib/players.sh
. "$e2e_lib/players.sh"
note_tag=wayland

list_players() { pgrep -f -- "$list_dir/" || true; }

fail() {
  echo "FAIL (wayland): $*" >&2
  echo "---- players log" >&2; cat "$log" >&2 2>/dev/null
  echo "---- velquist stderr" >&2; cat "$work/velquist.err" >&2 2>/dev/null
  echo "---- windows" >&2; swaymsg -t get_tree 2>/dev/null | grep -E '"(name|app_id|pid)"' >&2
  exit 1
}

cleanup() {
  [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
  [ -n "$velquist_pid" ] && kill "$velquist_pid" 2>/dev/null
  for pid in $(list_players); do kill "$pid" 2>/dev/null; done
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
  wait 2>/dev/null
  [ -z "${VELQUIST_WAYLAND_WORK:-}" ] && [ "${VELQUIST_E2E_KEEP:-0}" != 1 ] && rm -rf "$work"
}
trap cleanup EXIT

# ---------------------------------------------------------------- the desktop

xdg_folders "$work"
export XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME
# Qt chooses its Wayland platform itself, as on a Wayland desktop (XDG_SESSION_TYPE).
unset QT_QPA_PLATFORM
mkdir -p "$list_dir" "$work/elsewhere"

write_mime_definition
update-mime-database "$XDG_DATA_HOME/mime" >/dev/null 2>&1
# mpv as a native Wayland client, drawing without a GPU.
cat >"$XDG_DATA_HOME/applications/mpv-spc.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=mpv for SPC files
Exec=mpv --ao=null --vo=wlshm --force-window=yes --keep-open=yes -- %f
MimeType=audio/x-spc;
NoDisplay=true
EOF
printf '[Default Applications]\naudio/x-spc=mpv-spc.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

# A headless sway without XWayland: nothing here can answer an X client.
printf 'xwayland disable\n' >"$work/sway.conf"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
sway_up() {
  kill -0 "$sway_pid" 2>/dev/null || fail "sway ended: $(tail -n5 "$work/sway.log")"
  compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null && compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" >/dev/null
}
wait_for 20 "sway" sway_up
SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n1)
WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" | head -n1)" .lock)
export SWAYSOCK WAYLAND_DISPLAY
note "sway on $WAYLAND_DISPLAY, no DISPLAY"

# The windows as sway lists them: "name|app_id|pid|focused" lines.
windows() {
  swaymsg -t get_tree -r 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    if node.get("pid"):
        print("%s|%s|%s|%s" % (node.get("name"), node.get("app_id"), node["pid"], node.get("focused")))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
window_named() { windows | grep -q "^$1|"; }
focused_named() { windows | grep -q "^$1|.*|True$"; }

# Writes "start <file> <ms>" when an mpv for a file of the list appears and "end <file> <ms>"
# when it has ended; "shown <file>" once sway lists its window. The start is the process's
# own start time (the kernel's, in clock ticks after boot), so that it does not depend on
# how quickly the watcher comes round.
log_start() {
  local started
  started=$(process_start_ms "$1") || return 0
  echo "start $2 $started" >>"$log"
}
watch_players() {
  local -A file_of=() seen=()
  local pid
  while :; do
    track_mpv file_of log_start
    local listed
    listed=$(windows | cut -d'|' -f3)
    for pid in "${!file_of[@]}"; do
      [ "${file_of[$pid]}" = done ] && continue
      if [ -z "${seen[$pid]:-}" ] && grep -qx "$pid" <<<"$listed"; then
        seen[$pid]=1
        echo "shown ${file_of[$pid]}" >>"$log"
      fi
      if ! kill -0 "$pid" 2>/dev/null || ended_process "$pid"; then
        echo "end ${file_of[$pid]} $(now_ms)" >>"$log"
        file_of[$pid]=done
      fi
    done
    snooze 0.05
  done
}

# ---------------------------------------------------------------- the case

names=(first.spc second.spc third.spc)
read -r -a entry_times <<<"$times"
: >"$log"
: >"$list_dir/songs.spl"
for k in 0 1 2; do
  silent_spc "$list_dir/${names[k]}"
  printf '%s,%s\r\n' "${names[k]}" "${entry_times[k]}" >>"$list_dir/songs.spl"
done

(cd "$work/elsewhere" && exec "$velquist" >"$work/velquist.out" 2>"$work/velquist.err") &
velquist_pid=$!
velquist_alive() { kill -0 "$velquist_pid" 2>/dev/null || fail "velquist ended unexpectedly"; }
main_focused() { velquist_alive; focused_named Velquist; }
wait_for 30 "velquist's main window, focused" main_focused
note "velquist runs as a native Wayland client"

watch_players &
watcher_pid=$!

# Every wtype gives the desktop a keyboard of its own, whose layout the window takes in
# before it reads keys from it: each first waits 300 ms.
press() { wtype -s 300 "$@"; }

# The Open button has the focus: Space presses it; the dialog takes the path and Return.
press -k space
dialog_focused() { velquist_alive; focused_named 'Open Spc List'; }
wait_for 15 "the dialog \"Open Spc List\"" dialog_focused
press -d 5 "$list_dir/songs.spl" -s 200 -k Return
dialog_gone() { velquist_alive; ! window_named 'Open Spc List' && focused_named Velquist; }
wait_for 10 "the dialog to close" dialog_gone
note "opened $list_dir/songs.spl"

# Play follows Open in the tab order.
press -k Tab
played_ms=$(($(now_ms) + 300))
press -k space
note "pressed Play"

total=0
for t in "${entry_times[@]}"; do total=$((total + 10#$t)); done
all_ended() { velquist_alive; [ "$(grep -c '^end ' "$log")" -ge 3 ]; }
wait_for $((total + 20)) "three players to start and end" all_ended

# Each entry's player started in order and ended at its entry's time: measured from one
# player's start to the next's (the next starts right after the end was asked for), and the
# last from its start.
failures=""
previous=$played_ms
for k in 0 1 2; do
  file=$list_dir/${names[k]}
  start=$(awk -v f="$file" '$1 == "start" && $2 == f { print $3; exit }' "$log")
  end=$(awk -v f="$file" '$1 == "end" && $2 == f { print $3; exit }' "$log")
  [ -n "$start" ] && [ -n "$end" ] || fail "entry $k: no start or end for $file"
  grep -qx "shown $file" "$log" || failures+=" ${names[k]} showed no window;"
  due=$((10#${entry_times[k]} * 1000))
  if ((k < 2)); then
    next=$list_dir/${names[k + 1]}
    next_start=$(awk -v f="$next" '$1 == "start" && $2 == f { print $3; exit }' "$log")
    played=$((next_start - start))
  else
    played=$((end - start))
  fi
  printf '%-11s %4s ms due, %5d ms played, ended %5d ms after the start\n' "${names[k]}" \
    "$due" "$played" $((end - start))
  { [ "$played" -lt $((due - 700)) ] || [ "$played" -gt $((due + 1500)) ]; } &&
    failures+=" ${names[k]} played ${played} ms, not ${due};"
done
[ -z "$failures" ] || fail "not at the entries' times:$failures"
starts=$(grep '^start ' "$log" | cut -d' ' -f2 | tr '\n' ' ')
[ "$starts" = "$list_dir/first.spc $list_dir/second.spc $list_dir/third.spc " ] ||
  fail "players started for: $starts"
[ -z "$(list_players)" ] || fail "a player is left: $(list_players)"

lines=$(grep -c '' "$log")
sleep 2
velquist_alive
[ "$(grep -c '' "$log")" = "$lines" ] || fail "something happened after the last entry"
note "PASS: three entries played through on Wayland, each mpv ended at its time, none left"
exit 0
