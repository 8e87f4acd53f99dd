#!/usr/bin/env bash
# plays-fade-tagged
#                 a three-entry list whose first and last files ask to fade out (ID666 text
#                 tags of 2 and 9 seconds) plays exactly as one without: each player started
#                 in order and closed at its entry's time, and no message; then a start with
#                 "--no-fade" and the list opens the list (not a list named "--no-fade") and
#                 plays it the same way. Where the player's sound cannot be reached (the
#                 stand-in plays none, and Wine lists no audio sessions) nothing fades and
#                 nothing is said.
#
# CTest runs it as e2e_windows_program (tests/e2e/run-e2e-windows.sh).
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/plays-fade-tagged.sh --velquist PATH
#       --standin PATH [--program windows --player wine --wine PATH --wineserver PATH]
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# fade_tag FILE MMMMM: gives the SPC file FILE an ID666 text tag (the flag 0x1A at 0x23) whose
# fade field (five digits at 0xAC) is MMMMM milliseconds.
fade_tag() {
  printf '\x1a' | dd of="$1" bs=1 seek=$((0x23)) conv=notrunc status=none
  printf '%s' "$2" | dd of="$1" bs=1 seek=$((0xac)) conv=notrunc status=none
}

# The main window is the only window titled "Velquist": no message box came up.
check_no_message() {
  local others
  others=$(windows_named '^Velquist$' | grep -vx "$main_window")
  [ -z "$others" ] || fail "a message box came up: $others"
}

case_plays_fade_tagged() {
  local -a entry_times=()
  read -r -a entry_times <<<"$times"
  write_songs_list "$1" "${entry_times[@]}"
  fade_tag "$list_dir/first.spc" 02000
  fade_tag "$list_dir/third.spc" 09000
  start_velquist
  open_list "$list_dir/songs.spl"
  click_play
  check_played "${songs[@]}"
  check_no_message
  close_velquist

  : >"$log"
  start_velquist --no-fade "$(program_path "$list_dir/songs.spl")"
  click_play
  check_played "${songs[@]}"
  check_no_message
  close_velquist
}

scenario plays-fade-tagged case_plays_fade_tagged '\r\n'
scenario_main "$@"
