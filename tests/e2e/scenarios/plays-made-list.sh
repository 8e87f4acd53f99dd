#!/usr/bin/env bash
# plays-made-list a list written by velquist-mklist (--mklist) for a folder of three tagged
#                 SPC files plays them in natural order, each for its tagged length
#
# CTest runs it as e2e_plays-made-list.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/plays-made-list.sh --velquist PATH
#       --standin PATH --mklist PATH
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# The list is not written by hand: velquist-mklist writes it for the folder, in natural order
# (track9 before track10) and with each file's tagged length.
case_plays_made_list() {
  [ -x "$mklist" ] || fail "plays-made-list needs an executable --mklist"
  tagged_spc_file track10.spc 001
  tagged_spc_file track11.spc 003
  tagged_spc_file track9.spc 002
  "$mklist" -o "$list_dir/game.spl" "$list_dir" 2>"$work/mklist.err" ||
    fail "velquist-mklist failed: $(cat "$work/mklist.err")"
  [ ! -s "$work/mklist.err" ] || fail "velquist-mklist reported: $(cat "$work/mklist.err")"
  printf 'track9.spc,002\r\ntrack10.spc,001\r\ntrack11.spc,003\r\n' |
    cmp -s - "$list_dir/game.spl" || fail "velquist-mklist wrote: $(od -c "$list_dir/game.spl")"
  note "velquist-mklist wrote $list_dir/game.spl"
  start_velquist
  open_list "$list_dir/game.spl"
  click_play
  check_played track9.spc,002 track10.spc,001 track11.spc,003
  close_velquist
}

scenario plays-made-list case_plays_made_list
scenario_main "$@"
