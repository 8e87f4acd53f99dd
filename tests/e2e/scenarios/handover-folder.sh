#!/usr/bin/env bash
# handover-folder a second start given a folder and an SPC file hands them to the running
#                 copy, which plays them as it plays a folder given to it (also the
#                 Windows program under Wine)
#
# CTest runs it as e2e_handover-folder.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/handover-folder.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# The folder's SPC files in natural order, then the file given after it; all named from
# their common folder (the list folder's parent), each for its tag's length and fade.
case_handover_folder() {
  mkdir -p "$list_dir/handed"
  faded_spc_file handed/b10.spc 0 001
  faded_spc_file handed/b9.spc 0 002
  faded_spc_file extra.spc 1500 001
  start_velquist
  # An option the program does not know is refused, and nothing is handed over: the entries
  # checked below are all there is.
  local refused_rc=0
  if [ "$program" = windows ]; then
    timeout 30 "$wine" "$velquist" --no-fades "$(program_path "$list_dir/handed")" \
      >"$work/refused.out" 2>&1 || refused_rc=$?
  else
    timeout 20 "$velquist" --no-fades "$list_dir/handed" >"$work/refused.out" 2>&1 ||
      refused_rc=$?
  fi
  [ "$refused_rc" = 2 ] || fail "velquist --no-fades ended with $refused_rc: $(cat "$work/refused.out")"
  grep -q "unknown option '--no-fades'" "$work/refused.out" ||
    fail "velquist --no-fades said: $(cat "$work/refused.out")"
  local second_rc=0
  (
    cd "$work/elsewhere" || exit 1
    [ -n "$keeper_fd" ] && exec {keeper_fd}>&-
    if [ "$program" = windows ]; then
      exec timeout 30 "$wine" "$velquist" "$(program_path "$list_dir/handed")" \
        "$(program_path "$list_dir/extra.spc")" >"$work/second.out" 2>&1
    fi
    exec timeout 20 "$velquist" "$list_dir/handed" "$list_dir/extra.spc"
  ) || second_rc=$?
  [ "$second_rc" = 0 ] || fail "the second start ended with $second_rc"
  sleep 0.5
  [ "$(windows_named '^Velquist$' | wc -l)" = 1 ] || fail "the second start showed a window"
  note "the second start handed over a folder and a file"
  click_play
  check_played handed/b9.spc,002 handed/b10.spc,001 extra.spc,003
  close_velquist
}

scenario handover-folder case_handover_folder
scenario_main "$@"
