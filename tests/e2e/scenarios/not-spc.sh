#!/usr/bin/env bash
# not-spc         an entry whose name does not end in ".spc" shows the message box and
#                 starts nothing
#
# CTest runs it as e2e_windows_program (tests/e2e/run-e2e-windows.sh).
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/not-spc.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

case_not_spc() {
  printf 'MZ not really a program' >"$list_dir/tool.exe"
  write_list "$list_dir/tools.spl" '\r\n' tool.exe,002
  start_velquist
  open_list "$list_dir/tools.spl"
  click_play
  expect_message_box "not an SPC file"
  expect_nothing_started
  close_velquist
}

scenario not-spc case_not_spc
scenario_main "$@"
