#!/usr/bin/env bash
# missing-file    an entry whose file is missing shows the "Velquist" message box and
#                 starts nothing
#
# CTest runs it as e2e_missing-file.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/missing-file.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

case_missing_file() {
  spc_file second.spc
  write_list "$list_dir/songs.spl" '\r\n' absent.spc,002 second.spc,001
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  expect_message_box "missing file"
  expect_nothing_started
  close_velquist
}

scenario missing-file case_missing_file
scenario_main "$@"
