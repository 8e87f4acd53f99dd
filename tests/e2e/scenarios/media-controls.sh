#!/usr/bin/env bash
# media-controls  the desktop's media controls, through playerctl on the case's session bus:
#                 a list opened by its address, a second list handed over by a second start
#                 of the program, what plays told, Next, Stop and Play
#
# CTest runs it as e2e_media-controls.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/media-controls.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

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

scenario media-controls case_media_controls
scenario_main "$@"
