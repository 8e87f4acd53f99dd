#!/usr/bin/env bash
# plays-folder    a folder of SPC files given on the command line plays as it is: its SPC
#                 files in natural order, each for its own tag's length and fade
#
# CTest runs it as e2e_plays-folder.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/plays-folder.sh --velquist PATH
#       --standin PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# No list is written: the folder itself is handed to Velquist, on the command line or (with
# "drop") dropped on the window, as from a file manager. track2 comes before track10,
# notes.txt and the subfolder are not entries, and each entry's time is its tag's length plus
# its fade, rounded up: 3 s and a fade of 1.5 s make 5 s.
# With "dialog" two of its files are chosen together in the Open dialog, and play in the order
# they were given, not in natural order.
# case_plays_folder [command-line|drop|dialog]
case_plays_folder() {
  local how=${1:-command-line}
  # A folder of its own: the cases run one after another share the list folder.
  local game=$list_dir/game
  mkdir -p "$game/sub"
  faded_spc_file game/track10.spc 0 001
  faded_spc_file game/track2.spc 1500 003
  printf 'notes\n' >"$game/notes.txt"
  spc_file inner.spc "$game/sub"
  if [ "$how" = drop ]; then
    [ -x "$dropper" ] || fail "dropping a folder needs an executable --dropper"
    start_velquist
    "$dropper" "$main_window" "$game" >"$work/drop.out" 2>&1 ||
      fail "the drop failed: $(cat "$work/drop.out")"
    note "dropped $game on the window"
  elif [ "$how" = dialog ]; then
    start_velquist
    type_text_into_open_dialog \
      "\"$(program_path "$game/track10.spc")\" \"$(program_path "$game/track2.spc")\""
    await_open_dialog_closed
    note "chose track10.spc and track2.spc in the dialog"
    click_play
    check_played game/track10.spc,001 game/track2.spc,005
    close_velquist
    return
  else
    start_velquist "$(program_path "$game")"
  fi
  click_play
  check_played game/track2.spc,005 game/track10.spc,001
  close_velquist
}

scenario plays-folder case_plays_folder
scenario_main "$@"
