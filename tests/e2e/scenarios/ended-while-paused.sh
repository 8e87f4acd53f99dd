#!/usr/bin/env bash
# ended-while-paused  as ended-while-playing, with the entry paused (its player held) when
#                 Velquist is ended: the player is let go only to be ended
#
# CTest runs it as e2e_ended-while-paused; under Wine it is one of e2e_windows_program's cases.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/ended-while-paused.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

load_scenario ended-while-playing
scenario ended-while-paused case_ended paused
scenario_main "$@"
