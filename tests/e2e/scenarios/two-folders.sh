#!/usr/bin/env bash
# two-folders     two lists from two folders, given together on the command line, play each
#                 its own files: the first list's entry is found in its own folder, though
#                 the second folder, opened after it, holds a file of the same name
#
# CTest runs it as e2e_two-folders; under Wine it is one of e2e_windows_program's cases.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/two-folders.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

case_two_folders() {
  local other=$list_dir/other
  mkdir -p "$other"
  spc_file folders-one.spc
  spc_file folders-two.spc "$other"
  # The decoy: what the first list's entry would wrongly be taken for.
  spc_file folders-one.spc "$other"
  write_list "$list_dir/one.spl" '\r\n' folders-one.spc,003
  write_list "$other/two.spl" '\r\n' folders-two.spc,003
  start_velquist "$(program_path "$list_dir/one.spl")" "$(program_path "$other/two.spl")"
  click_play
  ensure_play_taken
  both_closed() { velquist_alive; closes_at_least 2; }
  wait_for 30 "both entries to be played and closed" both_closed
  local starts expected
  starts=$(grep '^start ' "$log" | cut -d' ' -f2 | tr '\n' ' ')
  expected="$(program_path "$list_dir/folders-one.spc") $(program_path "$other/folders-two.spc") "
  [ "$starts" = "$expected" ] || fail "players started for: $starts; expected: $expected"
  note "each list's entry was found in its own folder"
  wait_for 10 "every player to end and its window to go" no_player_left
  close_velquist
}

scenario two-folders case_two_folders
scenario_main "$@"
