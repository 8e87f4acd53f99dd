#!/usr/bin/env bash
# opens-spc-files as plays-folder, but two of its SPC files are chosen together in the Open
#                 dialog: they play in the order given, each for its tag's length and fade
#
# CTest runs it as e2e_opens-spc-files.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/opens-spc-files.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

load_scenario plays-folder
scenario opens-spc-files case_plays_folder dialog
scenario_main "$@"
