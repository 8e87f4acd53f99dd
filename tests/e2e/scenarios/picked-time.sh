#!/usr/bin/env bash
# picked-time     a list of times 010, 005, 012, with the last entry's time picked from the
#                 time box's drop-down (arrow keys) right after "Play": the first entry plays
#                 for that time instead of its own
#
# CTest runs it as e2e_windows_program (tests/e2e/run-e2e-windows.sh).
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/picked-time.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

case_picked_time() {
  # The first time leaves room for bringing the window back and picking, under Wine too. The
  # arrow keys pass the second entry's time on their way to the last: it is one that the
  # count cannot have reached while they do (the pick comes some two seconds after Play).
  local -a entry_times=(010 005 012)
  write_songs_list '\r\n' "${entry_times[@]}"
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  ensure_play_taken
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

scenario picked-time case_picked_time
scenario_main "$@"
