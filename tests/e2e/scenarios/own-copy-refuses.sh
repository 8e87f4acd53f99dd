#!/usr/bin/env bash
# own-copy-refuses (bus player) the user's own copy of the player runs, playing the user's
#                 own music, and refuses the entry's file handed to it: it is never asked to
#                 stop, and the list goes on
#
# CTest runs it as e2e_own-copy-refuses.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/own-copy-refuses.sh --velquist PATH
#       --player bus --source-dir DIR
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# The user's own copy runs, playing the user's own music, and refuses the entry's file that
# the desktop hands it by name: Velquist finds no player of the entry and asks nothing of the
# user's copy. There was a player to follow, so the list does not stop: the next entry's file
# is handed over (and refused) in its turn.
case_own_copy_refuses() {
  local -a entry_times=()
  read -r -a entry_times <<<"$times"
  write_songs_list '\r\n' "${entry_times[@]}"
  mkdir -p "$work/own"
  spc_file music.spc "$work/own"
  own_copy_option=--refuse own_copy_file=$work/own/music.spc
  start_own_copy
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  ensure_play_taken
  refused() { velquist_alive; grep -q "^refuse $list_dir/first.spc " "$log"; }
  wait_for 10 "the user's copy to be handed the first file" refused
  # Past the first entry's time, with time to spare for a stop that should not come.
  sleep $((10#${entry_times[0]} + 3))
  velquist_alive
  if grep -q '^stop ' "$log"; then fail "the user's own copy was asked to stop"; fi
  if grep -q '^close ' "$log"; then fail "the user's own copy was asked to quit"; fi
  [ "$(grep -c '^refuse ' "$log")" -ge 2 ] || fail "the list stopped after its first entry: $(cat "$log")"
  kill -0 "$own_player" 2>/dev/null || fail "the user's own copy of the player has ended"
  note "the user's own copy, which refused the file, plays on unasked"
  kill "$own_player"
  wait "$own_player" 2>/dev/null
  own_player=""
  close_velquist
}

scenario own-copy-refuses case_own_copy_refuses
scenario_main "$@"
