#!/usr/bin/env bash
# play-twice      Play pressed while an entry plays starts it again, its first player ended
#                 first; Stop then ends the second: no player is left running
#
# CTest runs it as e2e_play-twice; under Wine it is one of e2e_windows_program's cases.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/play-twice.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# The window's Stop button, in the window's own coordinates.
stop_button() { click_at 148 92; }

case_play_twice() {
  spc_file twice.spc
  write_list "$list_dir/twice.spl" '\r\n' twice.spc,060
  start_velquist
  open_list "$list_dir/twice.spl"
  click_play
  ensure_play_taken
  starts_at_least() { velquist_alive; [ "$(grep -c '^start ' "$log")" -ge "$1" ]; }
  wait_for 10 "the entry's player to start" starts_at_least 1
  # Wine takes a moment to show the player's window, which is what gets closed.
  sleep 2
  # The player's window may lie over Velquist's: Velquist comes to the front for the click.
  focus_window "$main_window"
  click_play
  wait_for 10 "the entry to start again" starts_at_least 2
  first_closed() { velquist_alive; closes_at_least 1; }
  wait_for 10 "the first player to be closed" first_closed
  note "Play during the entry closed its first player and started it again"
  sleep 2
  focus_window "$main_window"
  stop_button
  wait_for 10 "every player to end and its window to go" no_player_left
  [ "$(close_count)" = 2 ] || fail "not both players were closed: $(cat "$log")"
  note "Stop ended the second: no player is left"
  close_velquist
}

scenario play-twice case_play_twice
scenario_main "$@"
