#!/usr/bin/env bash
# malformed       a list with a malformed line shows the message box when it is opened;
#                 the entry before that line and a list opened next play, each its own time
#
# CTest runs it as e2e_malformed.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/malformed.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

case_malformed() {
  spc_file first.spc
  spc_file third.spc
  printf 'first.spc,002\r\nsecond.spc,1,0\r\n' >"$list_dir/broken.spl"
  start_velquist
  # The dialog is gone once the message box is there.
  type_into_open_dialog "$list_dir/broken.spl"
  expect_message_box "malformed list"
  expect_nothing_started
  # The malformed line added nothing to either list, so the next list's entry follows the
  # first one with its own time.
  write_list "$list_dir/more.spl" '\r\n' third.spc,001
  open_list "$list_dir/more.spl"
  click_play
  check_played first.spc,002 third.spc,001
  close_velquist
}

scenario malformed case_malformed
scenario_main "$@"
