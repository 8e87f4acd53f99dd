#!/usr/bin/env bash
# ended-while-playing  Velquist ended while an entry plays ends the entry's player: on Linux
#                 by SIGTERM (as the session's end does), the Windows program by closing its
#                 window; no player is left running
#
# CTest runs it as e2e_ended-while-playing; under Wine it is one of e2e_windows_program's
# cases. ended-while-paused does the same with the entry paused.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/ended-while-playing.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# The window's Pause button (it reads Resume while paused), in the window's own coordinates.
pause_button() { click_at 52 92; }

# case_ended [playing|paused]
case_ended() {
  local how=${1:-playing}
  spc_file "ended-$how.spc"
  write_list "$list_dir/ended-$how.spl" '\r\n' "ended-$how.spc,060"
  start_velquist
  open_list "$list_dir/ended-$how.spl"
  click_play
  ensure_play_taken
  started() { velquist_alive; [ "$(grep -c '^start ' "$log")" -ge 1 ]; }
  wait_for 10 "the entry's player to start" started
  # Wine takes a moment to show the player's window, which is what gets closed.
  sleep 2
  if [ "$how" = paused ]; then
    # The player's window may lie over Velquist's: Velquist comes to the front for the click.
    focus_window "$main_window"
    pause_button
    sleep 1
    note "paused the entry"
  fi
  if [ "$program" = windows ]; then
    close_velquist
  else
    local pid=$velquist_pid
    kill -TERM "$pid"
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    wait_for 20 "velquist to end after SIGTERM" ended
    wait "$pid"
    local rc=$?
    velquist_pid=""
    [ "$rc" -eq 0 ] || fail "velquist ended with exit code $rc after SIGTERM"
    note "velquist ended after SIGTERM"
  fi
  wait_for 10 "every player to end and its window to go" no_player_left
  note "no player is left running"
}

scenario ended-while-playing case_ended playing
scenario_main "$@"
