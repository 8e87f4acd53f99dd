#!/usr/bin/env bash
# handover-front  second starts with and without lists, over another program's window,
#                 bring the window to the front; with a message box up, the box
#
# CTest runs it as e2e_handover-front.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/handover-front.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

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

scenario handover-front case_handover_front
scenario_main "$@"
