#!/usr/bin/env bash
# paused-own-copy  (handover or audacious player) the user's own copy of the player plays the
#                  list, and the listener pauses through the program's media controls (Pause,
#                  then Play, on org.mpris.MediaPlayer2.velquist): the player is paused and
#                  played again through its own control (it is the user's own: never held by
#                  its process); the entry is stopped its time plus the pause later, the next
#                  at its time
#
# CTest runs it as e2e_paused-own-copy and e2e_paused-own-copy_audacious.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/paused-own-copy.sh --velquist PATH
#       --player handover|audacious --source-dir DIR
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# case_paused_own_copy [program|player]: paused through the program's media controls, or (with
# "player") in the player itself, through its own control, as its window's Pause does.
case_paused_own_copy() {
  local from=${1:-program}
  command -v playerctl >/dev/null || fail "paused-own-copy needs playerctl"
  local control
  case $player in
    handover) control=e2estandin ;;
    audacious) control=audacious ;;
    *) fail "paused-own-copy needs the handover or audacious player" ;;
  esac
  # audacious takes over a second to start a file handed to it on a busy machine, and answers
  # the bus slower (see own-copy): its entries are longer, and its tolerance wider.
  local -a entry_times=(004 002)
  local tolerance=500
  if [ "$player" = audacious ]; then
    entry_times=(005 003)
    tolerance=1000
  fi
  spc_file first.spc
  spc_file second.spc
  write_list "$list_dir/songs.spl" '\r\n' first.spc,"${entry_times[0]}" \
    second.spc,"${entry_times[1]}"
  start_own_copy
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  ensure_play_taken
  first_started() { velquist_alive; grep -q "^start $list_dir/first.spc" "$log"; }
  wait_for 10 "the user's copy to play the first entry" first_started
  sleep 1

  local pause_ms play_ms status=""
  status_is() { velquist_alive; status=$(playerctl --player="$control" status 2>&1); [ "$status" = "$1" ]; }
  pause_ms=$(now_ms)
  if [ "$from" = player ]; then
    playerctl --player="$control" pause || fail "the user's copy refused Pause"
  else
    mpris pause || fail "the media controls refused Pause"
  fi
  wait_for 5 "the user's copy to say Paused (last: $status)" status_is Paused
  local says=""
  program_paused() { velquist_alive; says=$(timeout 5 playerctl --player=velquist status 2>&1); [ "$says" = Paused ]; }
  wait_for 5 "the program to say Paused (last: $says)" program_paused
  note "the user's copy is paused through its control, and the program says Paused"
  local pid
  pid=$(pgrep -f -- "$bus_application|audacious" | head -n1)
  if [ -n "$pid" ] && [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = T ]; then
    fail "the user's own player was held by its process"
  fi
  sleep 3
  grep -q "^stop $list_dir/first.spc " "$log" && fail "the paused entry was stopped: $(cat "$log")"
  play_ms=$(now_ms)
  if [ "$from" = player ]; then
    playerctl --player="$control" play || fail "the user's copy refused Play"
  else
    mpris play || fail "the media controls refused Play"
  fi
  wait_for 5 "the user's copy to play again (last: $status)" status_is Playing
  local paused=$((play_ms - pause_ms))
  note "played again after $paused ms"

  two_stops() { velquist_alive; [ "$(grep -c '^stop ' "$log")" -ge 2 ]; }
  wait_for $((10#${entry_times[0]} + 10#${entry_times[1]} + 20)) "two stops" two_stops
  local first_stop second_stop failures="" late
  first_stop=$(millis_of "stop $list_dir/first.spc ")
  second_stop=$(millis_of "stop $list_dir/second.spc ")
  if [ -z "$first_stop" ] || [ -z "$second_stop" ]; then fail "not both stopped: $(cat "$log")"; fi
  late=$((first_stop - play_clicked_ms - 10#${entry_times[0]} * 1000 - paused))
  printf '%-11s stopped %+6d ms off its time plus its pause\n' first.spc "$late"
  [ "${late#-}" -le "$tolerance" ] || failures+=" first.spc stopped $late ms off;"
  late=$((second_stop - first_stop - 10#${entry_times[1]} * 1000))
  printf '%-11s stopped %+6d ms off its time\n' second.spc "$late"
  [ "${late#-}" -le "$tolerance" ] || failures+=" second.spc stopped $late ms off;"
  [ -z "$failures" ] || fail "not at the entries' times:$failures"
  if grep -q '^close ' "$log"; then fail "the user's own copy was asked to quit"; fi
  kill -0 "$own_player" 2>/dev/null || fail "the user's own copy of the player has ended"
  note "the user's own copy was paused and played through its control, and stopped at its times"
  kill "$own_player"
  wait "$own_player" 2>/dev/null
  own_player=""
  close_velquist
}

scenario paused-own-copy case_paused_own_copy
scenario_main "$@"
