#!/usr/bin/env bash
# handover-paths  a second start hands over lists in folders named with a space, "%#?", a
#                 non-ASCII letter and a path of some 3,800 bytes, with an empty argument and
#                 a missing list among them: one window, one message saying both, and the
#                 four lists played in order, each from its own folder
#
# CTest runs it as e2e_handover-paths.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/handover-paths.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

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
  # Each entry is looked for in its own list's folder, not in the one opened last.
  local expected=""
  for k in 0 1 2 3; do
    write_list "${folders[$k]}/list.spl" '\r\n' "${names[$k]},001"
    spc_file "${names[$k]}" "${folders[$k]}"
    lists+=("${folders[$k]}/list.spl")
    expected+="${folders[$k]}/${names[$k]} "
  done
  start_velquist
  local second_rc=0
  (cd "$work/elsewhere" && timeout 20 "$velquist" "${lists[0]}" "${lists[1]}" "" \
    "${lists[2]}" missing.spl "${lists[3]}") || second_rc=$?
  [ "$second_rc" = 0 ] || fail "the second start ended with $second_rc"
  # Lists handed over together say what they have to say in one box.
  expect_message_box "an empty argument and a missing list"
  sleep 0.5
  [ "$(windows_named '^Velquist$' | wc -l)" = 1 ] || fail "the second start showed a window"
  note "the second start handed over ${#lists[@]} lists and two that are none"
  mpris play
  four_closed() { velquist_alive; closes_at_least 4; }
  wait_for 30 "the four entries to play" four_closed
  # The folders' names hold blanks: each start line is matched whole, in order.
  local started="" line
  while IFS= read -r line; do
    [[ $line == "start "* ]] || continue
    for k in 0 1 2 3; do
      [[ $line == "start ${folders[$k]}/${names[$k]} "* ]] && started+="${folders[$k]}/${names[$k]} "
    done
  done <"$log"
  [ "$started" = "$expected" ] || fail "the handed-over lists played: $(cat "$log")"
  note "the four lists played in order, each from its own folder"
  close_velquist
}

scenario handover-paths case_handover_paths
scenario_main "$@"
