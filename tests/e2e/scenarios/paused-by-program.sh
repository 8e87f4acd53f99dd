#!/usr/bin/env bash
# paused-by-program  (native or mpv player) the listener pauses through the program's media
#                    controls (Pause, then Play, on org.mpris.MediaPlayer2.velquist): the
#                    controls say "Paused"; the player, which offers no control of its own, is
#                    held by the system meanwhile (its process stopped, state T) and goes on at
#                    Play; the entry ends its time plus the pause later, the next keeps its time
#
# CTest runs it as e2e_paused-by-program and e2e_paused-by-program_mpv.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/paused-by-program.sh --velquist PATH
#       [--player mpv | --standin PATH]
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# process_state PID: the state letter of the process (T: stopped), or nothing once it is gone.
process_state() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }
  echo "${stat%% *}"
}

# The window's Pause button (it reads Resume while paused), in the window's own coordinates.
pause_button() { click_at 52 92; }

# case_paused_by_program [controls|button]: paused and played again through the program's
# media controls, or with the window's Pause/Resume button.
case_paused_by_program() {
  local through=${1:-controls}
  command -v playerctl >/dev/null || fail "paused-by-program needs playerctl"
  # mpv takes up to two seconds to show its window on a busy machine: its entries are longer.
  local -a entries=('first.spc,004' 'second.spc,002')
  case $player in
    native) ;;
    mpv) entries=('first.spc,006' 'second.spc,004') ;;
    *) fail "paused-by-program needs the native stand-in or mpv" ;;
  esac
  spc_file first.spc
  spc_file second.spc
  write_list "$list_dir/songs.spl" '\r\n' "${entries[@]}"
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  ensure_play_taken
  local pid=""
  first_player() {
    velquist_alive
    pid=$(pgrep -f -- "$list_dir/first.spc" | grep -vx "$velquist_pid" | head -n1)
    [ -n "$pid" ]
  }
  wait_for 10 "the first entry's player" first_player
  # Should the case fail while the player is held, the cleanup lets it go on before it ends it.
  hung_pids+=("$pid")
  sleep 1

  local pause_ms play_ms
  pause_ms=$(now_ms)
  if [ "$through" = button ]; then
    pause_button
  else
    mpris pause || fail "the media controls refused Pause"
  fi
  held() { velquist_alive; [ "$(process_state "$pid")" = T ]; }
  wait_for 5 "the player's process to be stopped" held
  local status=""
  says_paused() { status=$(mpris status); [ "$status" = Paused ]; }
  wait_for 5 "the media controls to say Paused (last: $status)" says_paused
  note "paused: the player's process $pid is stopped"
  # Held for longer than the rest of the entry's time: without the hold it would be closed.
  sleep 4
  held || fail "the player's process went on while paused"
  grep -q "^close $list_dir/first.spc " "$log" && fail "the paused entry was closed: $(cat "$log")"
  play_ms=$(now_ms)
  if [ "$through" = button ]; then
    pause_button
  else
    mpris play || fail "the media controls refused Play"
  fi
  going_on() { velquist_alive; [ "$(process_state "$pid")" != T ]; }
  wait_for 5 "the player's process to go on" going_on
  paused_ms[first.spc]=$((play_ms - pause_ms))
  note "played again after ${paused_ms[first.spc]} ms: the player's process goes on"
  check_played "${entries[@]}"
  close_velquist
}

scenario paused-by-program case_paused_by_program
scenario_main "$@"
