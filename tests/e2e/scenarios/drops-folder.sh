#!/usr/bin/env bash
# drops-folder    as plays-folder, but the folder is dropped on the window: its SPC files
#                 play in natural order, each for its own tag's length and fade
#
# CTest runs it as e2e_drops-folder.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/drops-folder.sh --velquist PATH
#       --standin PATH --dropper PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

load_scenario plays-folder
scenario drops-folder case_plays_folder drop
scenario_main "$@"
