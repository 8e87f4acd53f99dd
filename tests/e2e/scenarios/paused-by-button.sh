#!/usr/bin/env bash
# paused-by-button  (native player) as paused-by-program, but the listener pauses and resumes
#                   with the window's Pause button (which reads Resume while paused)
#
# CTest runs it as e2e_paused-by-button.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/paused-by-button.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

load_scenario paused-by-program
scenario paused-by-button case_paused_by_program button
scenario_main "$@"
