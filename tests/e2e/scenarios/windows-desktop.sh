#!/usr/bin/env bash
# windows-desktop (the Windows program) two lists named on the command line, relative to the
#                 folder the program starts in, are opened in order; the media keys: next
#                 track ends the playing entry at once, stop closes it, play starts again; a
#                 second start with a list hands it to the running window and ends, one
#                 without lists ends too; a list dropped on the window (through --dropper,
#                 tests/e2e/xdnd_drop) is opened
#
# CTest runs it as e2e_windows_program (tests/e2e/run-e2e-windows.sh).
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/windows-desktop.sh --velquist PATH
#       --program windows --player wine --standin PATH --wine PATH --wineserver PATH --dropper PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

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

scenario windows-desktop case_windows_desktop
scenario_main "$@"
