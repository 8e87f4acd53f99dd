#!/usr/bin/env bash
# plays-lf-list   the same list saved with LF line ends plays the same
#
# CTest runs it as e2e_plays-lf-list.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/plays-lf-list.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"
# The case of plays-list, with LF line ends.
load_scenario plays-list

scenario plays-lf-list case_plays_list '\n'
scenario_main "$@"
