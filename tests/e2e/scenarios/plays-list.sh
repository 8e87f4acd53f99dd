#!/usr/bin/env bash
# plays-list      a three-entry list (times 002, 001, 003, or those of --times) plays in
#                 order, each player window closed at its time, and nothing happens after
#                 the last
#
# CTest runs it as e2e_plays-list, e2e_plays-list_dialog, e2e_plays-list_bus,
# e2e_plays-list_bus-window, e2e_plays-list_wine, e2e_plays-list_mpv, e2e_plays-list_mpv_bare,
# e2e_plays-list_mpv_nowindow, and on a Wayland desktop as e2e_plays-list_wayland.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/plays-list.sh --velquist PATH
#       [--player PLAYER] [--standin PATH]
#   dbus-run-session -- tests/e2e/scenarios/plays-list.sh --velquist PATH --desktop wayland
#       --player mpv-wayland --times 004,003,004
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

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
  # On Wayland no X lookup can see mpv's windows, yet each entry's showed one.
  if [ "$desktop" = wayland ]; then
    local entry
    for entry in "${songs[@]}"; do
      grep -qxF "$list_dir/${entry%,*}" "$work/mpv-windows" 2>/dev/null ||
        fail "${entry%,*}'s mpv showed no window"
    done
    note "each mpv showed its window on Wayland"
  fi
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

scenario plays-list case_plays_list '\r\n'
scenario_main "$@"
