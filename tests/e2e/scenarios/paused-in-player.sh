#!/usr/bin/env bash
# paused-in-player  (bus player) the listener pauses the player in its own window and later
#                   plays it again: its media player control tells the program, whose count
#                   holds meanwhile, so that the entry ends its time plus the pause later;
#                   the entries after it keep their times
#
# CTest runs it as e2e_paused-in-player.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/paused-in-player.sh --velquist PATH
#       --player bus --source-dir DIR
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# The process of the bus stand-in, which the session bus started.
bus_player_pid() { pgrep -f -- "$work/bin/standin_bus_player.py" | head -n1; }

case_paused_in_player() {
  [ "$player" = bus ] || fail "paused-in-player needs the bus stand-in"
  spc_file first.spc
  spc_file second.spc
  write_list "$list_dir/songs.spl" '\r\n' first.spc,004 second.spc,002
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  ensure_play_taken
  first_started() { velquist_alive; grep -q "^start $list_dir/first.spc " "$log"; }
  wait_for 10 "the first entry's player" first_started
  sleep 1
  local pid
  pid=$(bus_player_pid)
  [ -n "$pid" ] || fail "no bus stand-in runs"
  # Paused for longer than the rest of the entry's time: without the hold it would be closed
  # while paused.
  kill -USR1 "$pid"
  paused() { grep -q "^pause $list_dir/first.spc " "$log"; }
  wait_for 5 "the stand-in to pause" paused
  sleep 4
  velquist_alive
  grep -q "^close $list_dir/first.spc " "$log" && fail "the paused entry was closed: $(cat "$log")"
  kill -USR2 "$pid"
  played() { grep -q "^play $list_dir/first.spc " "$log"; }
  wait_for 5 "the stand-in to play again" played
  local pause play
  pause=$(millis_of "pause $list_dir/first.spc ")
  play=$(millis_of "play $list_dir/first.spc ")
  paused_ms[first.spc]=$((play - pause))
  note "paused in the player's own window for ${paused_ms[first.spc]} ms"
  # The log's pause and play lines are the stand-in's own; the closes are what is timed.
  check_played first.spc,004 second.spc,002
  close_velquist
}

scenario paused-in-player case_paused_in_player
scenario_main "$@"
