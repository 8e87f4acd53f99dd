#!/usr/bin/env bash
# own-copy        (handover or audacious player) the user's own copy of the player runs
#                 before the program starts: the list plays through in it, it is asked to
#                 stop at each entry's time, and it is never quit
#                 With --hung N, N other players on the bus never answer (stopped with
#                 SIGSTOP) while the entries end: the window answers on the bus throughout
#                 and the list still plays through
#
# CTest runs it as e2e_own-copy, e2e_own-copy_hung-players, e2e_own-copy_audacious.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/own-copy.sh --velquist PATH
#       --player handover|audacious --source-dir DIR [--hung N]
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# Players on the bus that never answer: each owns its media player control, then is stopped.
start_hung_players() {
  local k
  for ((k = 0; k < hung; k++)); do
    (cd "$work/elsewhere" && exec /usr/bin/python3 "$bus_player" "org.velquist.E2eHung$k") &
    hung_pids+=($!)
    wait_for 10 "hung player $k on the bus" on_bus "org.mpris.MediaPlayer2.e2ehung$k"
    kill -STOP "${hung_pids[k]}"
  done
  note "$hung players on the bus that never answer"
}

# Asks the program over the bus, again and again, until probe.stop appears; keeps the longest
# time an answer took in probe.max (milliseconds), and notes in probe.failed a call that failed.
probe_window() {
  local longest=0 start took
  echo 0 >"$work/probe.max"
  while [ ! -e "$work/probe.stop" ]; do
    now_ms_in start
    gdbus call --session --dest org.mpris.MediaPlayer2.velquist \
      --object-path /org/mpris/MediaPlayer2 --method org.freedesktop.DBus.Peer.Ping \
      --timeout 30 >/dev/null 2>&1 || echo "no answer at $start" >>"$work/probe.failed"
    now_ms_in took
    took=$((took - start))
    if [ "$took" -gt "$longest" ]; then
      longest=$took
      echo "$longest" >"$work/probe.max"
    fi
    snooze 0.05
  done
}

# The user's own copy of the player runs first; the program's launches hand it the files.
case_own_copy() {
  local -a entry_times=()
  read -r -a entry_times <<<"$times"
  write_songs_list '\r\n' "${entry_times[@]}"
  local -a names=("${songs[@]%,*}")
  start_own_copy
  # Off the entry's time by at most this much: more with players on the bus that never
  # answer, which the ending gives up on after a while, and with the real audacious, whose
  # processes hand each file on between them and answer the bus slower on a busy machine
  # (seen 540 ms off with other tests beside it).
  local tolerance=500
  [ "$player" = audacious ] && tolerance=1000
  if [ "$hung" -gt 0 ]; then
    start_hung_players
    tolerance=1500
  fi
  start_velquist
  open_list "$list_dir/songs.spl"
  if [ "$hung" -gt 0 ]; then
    wait_for 10 "the program on the bus" on_bus org.mpris.MediaPlayer2.velquist
    probe_window &
    probe_pid=$!
  fi
  click_play
  ensure_play_taken
  local k total=0
  for k in 0 1 2; do total=$((total + 10#${entry_times[k]})); done
  three_stops() { velquist_alive; [ "$(grep -c '^stop ' "$log")" -ge 3 ]; }
  wait_for $((total + 20)) "the user's copy to be stopped three times" three_stops
  if [ "$hung" -gt 0 ]; then
    touch "$work/probe.stop"
    wait "$probe_pid"
    probe_pid=""
    local longest
    longest=$(cat "$work/probe.max")
    note "the program answered on the bus within $longest ms throughout"
    [ ! -e "$work/probe.failed" ] || fail "the program did not answer: $(cat "$work/probe.failed")"
    # Generous, for a loaded machine: a window held up by the players would take seconds.
    [ "$longest" -le 1500 ] || fail "the program took $longest ms to answer on the bus"
  fi
  local starts previous=$play_clicked_ms failures=""
  starts=$(grep '^start ' "$log" | cut -d' ' -f2 | tr '\n' ' ')
  [ "$starts" = "$list_dir/first.spc $list_dir/second.spc $list_dir/third.spc " ] ||
    fail "the user's copy played: $starts"
  for k in 0 1 2; do
    local stop late
    stop=$(millis_of "stop $list_dir/${names[k]} ")
    [ -n "$stop" ] || fail "no stop for ${names[k]}"
    late=$((stop - previous - 10#${entry_times[k]} * 1000))
    printf '%-11s stopped %+6d ms off its time\n' "${names[k]}" "$late"
    [ "${late#-}" -le "$tolerance" ] || failures+=" ${names[k]} stopped ${late} ms off its time;"
    previous=$stop
  done
  [ -z "$failures" ] || fail "not at the entries' times:$failures"
  if grep -q '^close ' "$log"; then fail "the user's own copy was asked to quit"; fi
  sleep 2
  kill -0 "$own_player" 2>/dev/null || fail "the user's own copy of the player has ended"
  [ "$(grep -c '^stop ' "$log")" = 3 ] || fail "something happened after the last entry"
  if [ "$player" = audacious ]; then
    local status
    status=$(playerctl --player=audacious status 2>&1)
    [ "$status" = Stopped ] || fail "the user's audacious is not stopped: $status"
  fi
  note "the user's own copy was stopped at each entry's time and runs on"
  kill "$own_player"
  wait "$own_player" 2>/dev/null
  own_player=""
  close_velquist
}

scenario own-copy case_own_copy
scenario_main "$@"
