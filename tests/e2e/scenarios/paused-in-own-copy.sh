#!/usr/bin/env bash
# paused-in-own-copy (handover or audacious player) as paused-own-copy, but the listener
#                    pauses and plays in the player itself, through its own control: the
#                    program follows the player's pause, its count holds, and the entry is
#                    stopped its time plus the pause later
#
# CTest runs it as e2e_paused-in-own-copy and e2e_paused-in-own-copy_audacious.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/paused-in-own-copy.sh --velquist PATH
#       --player handover|audacious --source-dir DIR
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

load_scenario paused-own-copy
scenario paused-in-own-copy case_paused_own_copy player
scenario_main "$@"
