#!/usr/bin/env bash
# missing-midway  a list whose second file is missing plays on: the first entry plays its
#                 time, the missing one is passed over without a message box, the third plays
#                 its time right after the first, and nothing follows
#
# CTest runs it as e2e_missing-midway; under Wine it is one of e2e_windows_program's cases.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/missing-midway.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

case_missing_midway() {
  spc_file midway-first.spc
  spc_file midway-third.spc
  write_list "$list_dir/midway.spl" '\r\n' midway-first.spc,003 midway-gone.spc,003 \
    midway-third.spc,003
  start_velquist
  open_list "$list_dir/midway.spl"
  click_play
  # The entries that are there play in order at their times; the missing one took none.
  check_played midway-first.spc,003 midway-third.spc,003
  [ -z "$(windows_named '^Velquist$' | grep -vx "$main_window")" ] ||
    fail "a message box came up in the course of the list"
  note "the missing entry was passed over without a message box"
  close_velquist
}

scenario missing-midway case_missing_midway
scenario_main "$@"
