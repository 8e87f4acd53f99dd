#!/usr/bin/env bash
# handover-race   2, 5 and 20 starts of the program at the same moment, each with a list of
#                 its own: one window, and every list played once
#
# CTest runs it as e2e_handover-race.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/handover-race.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# start_at_once LIST...: starts one copy of the program for each list, all at the same moment
# (each waits on a pipe that is opened for all of them at once), from another folder; their
# process ids go into racers.
start_at_once() {
  local gate=$work/gate list
  rm -f "$gate"
  mkfifo "$gate"
  racers=()
  for list in "$@"; do
    (
      cd "$work/elsewhere" || exit 1
      read -r _ <"$gate"
      exec "$velquist" "$list" >>"$work/velquist.out" 2>>"$work/velquist.err"
    ) &
    racers+=($!)
  done
  sleep 0.5
  : >"$gate"
}

# Any number of starts at the same moment, as a file manager starts the program for each of
# several selected lists: one window, holding every list once.
case_handover_race() {
  local n k
  for n in 2 5 20; do
    local -a lists=() expected=()
    for k in $(seq 1 "$n"); do
      spc_file "race${n}_$k.spc"
      write_list "$list_dir/race${n}_$k.spl" '\r\n' "race${n}_$k.spc,001"
      lists+=("$list_dir/race${n}_$k.spl")
      expected+=("start $list_dir/race${n}_$k.spc")
    done
    : >"$log"
    start_at_once "${lists[@]}"
    # All but one end: they handed their lists over.
    local running=()
    settled() {
      running=()
      local pid
      for pid in "${racers[@]}"; do kill -0 "$pid" 2>/dev/null && running+=("$pid"); done
      [ ${#running[@]} -le 1 ] && [ -n "$(windows_named '^Velquist$')" ]
    }
    wait_for 30 "all but one of $n starts to end" settled
    [ ${#running[@]} = 1 ] || fail "all $n starts ended"
    velquist_pid=${running[0]}
    local pid
    for pid in "${racers[@]}"; do
      [ "$pid" = "$velquist_pid" ] && continue
      wait "$pid" || fail "a second start ended with $?"
    done
    sleep 0.5
    [ "$(windows_named '^Velquist$' | wc -l)" = 1 ] ||
      fail "$n starts at once left $(windows_named '^Velquist$' | wc -l) windows"
    main_window=$(windows_named '^Velquist$')
    note "$n starts at once: one window"
    # Every list once: the entries, one a list, play through one after another.
    mpris play
    all_played() { velquist_alive; closes_at_least "$n" && no_player_left; }
    wait_for $((n * 4 + 10)) "the $n entries to play" all_played
    sleep 1.5
    local started
    started=$(grep '^start ' "$log" | cut -d' ' -f1,2 | sort)
    [ "$started" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
      fail "$n starts at once: the window played $(echo "$started" | tr '\n' ';')"
    note "$n starts at once: every list played once"
    close_velquist
  done
}

scenario handover-race case_handover_race
scenario_main "$@"
