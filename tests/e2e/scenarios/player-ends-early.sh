#!/usr/bin/env bash
# player-ends-early  (native player) the player ends some files by itself before their
#                    entries' time (each plays for its tag's length, a second): the list goes
#                    on all the same, each next entry at the time of the one before, and the
#                    entry whose player is still there is closed at its time
#
# CTest runs it as e2e_player-ends-early.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/player-ends-early.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

case_player_ends_early() {
  [ "$player" = native ] || fail "player-ends-early needs the native stand-in"
  # The stand-in plays a tagged file for the tag's length and then ends by itself.
  export VELQUIST_STANDIN_ENDS_AT_TAG=1
  tagged_spc_file first.spc 001
  spc_file second.spc
  tagged_spc_file third.spc 001
  write_list "$list_dir/songs.spl" '\r\n' first.spc,003 second.spc,002 third.spc,002
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  ensure_play_taken
  three_ended() {
    velquist_alive
    grep -q "^end $list_dir/third.spc " "$log"
  }
  wait_for 20 "the three entries to play" three_ended

  local starts
  starts=$(grep '^start ' "$log" | cut -d' ' -f2 | tr '\n' ' ')
  [ "$starts" = "$list_dir/first.spc $list_dir/second.spc $list_dir/third.spc " ] ||
    fail "players started for: $starts"
  local first second third first_end second_close
  first=$(millis_of "start $list_dir/first.spc $(expected_cwd) ")
  second=$(millis_of "start $list_dir/second.spc $(expected_cwd) ")
  third=$(millis_of "start $list_dir/third.spc $(expected_cwd) ")
  first_end=$(millis_of "end $list_dir/first.spc ")
  second_close=$(millis_of "close $list_dir/second.spc ")
  [ -n "$first_end" ] || fail "the first player did not end by itself: $(cat "$log")"
  [ -n "$second_close" ] || fail "the second player was not closed: $(cat "$log")"
  if grep -q "^close $list_dir/first.spc \|^close $list_dir/third.spc " "$log"; then
    fail "a player that had ended was closed: $(cat "$log")"
  fi
  # Timed as the stand-in's entries always are (entry_timing's own-start): from the click or
  # the player's own start, within the launch's tolerance.
  local failures="" name at due name_at_due
  for name_at_due in "first.spc $((first - play_clicked_ms)) 0" \
    "second.spc $((second - play_clicked_ms)) 3000" \
    "third.spc $((third - second)) 2000" \
    "closed-second.spc $((second_close - second)) 2000"; do
    read -r name at due <<<"$name_at_due"
    printf '%-18s %6d ms, due %6d ms\n' "$name" "$at" "$due"
    [ "$((at > due ? at - due : due - at))" -le "$launch_ms" ] ||
      failures+=" $name at $at ms, not $due;"
  done
  [ -z "$failures" ] || fail "not at the entries' times:$failures"
  note "each entry went on at the time of the one before, its player gone or not"

  # The last entry's time ends the list: nothing more is started.
  local rest=$((third + 2000 + 1500 - $(now_ms)))
  [ "$rest" -gt 0 ] && sleep "$((rest / 1000)).$(printf '%03d' $((rest % 1000)))"
  local lines
  lines=$(log_lines)
  sleep 1.5
  velquist_alive
  [ "$(log_lines)" = "$lines" ] || fail "something happened after the last entry: $(cat "$log")"
  no_player_left || fail "a player is running"
  note "nothing more happened after the last entry's time"
  close_velquist
}

scenario player-ends-early case_player_ends_early
scenario_main "$@"
