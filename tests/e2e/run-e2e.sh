#!/usr/bin/env bash
# Runs end-to-end scenarios (tests/e2e/scenarios/NAME.sh) one after another in one X session,
# one desktop and, for the Windows program, one Wine prefix, each with a fresh start of the
# program; the arguments are those of the scenarios (see tests/e2e/lib/run.sh), and --case
# names the scenarios:
#
#   tests/support/with-x.sh --wm -- tests/e2e/run-e2e.sh --case NAME[,NAME...] --velquist PATH
#       [the scenarios' arguments...]
set -uo pipefail
# shellcheck source=lib/run.sh
. "$(dirname "$(realpath "$0")")/lib/run.sh"
run_e2e "$@"
