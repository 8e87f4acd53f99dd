#!/usr/bin/env bash
# opened-from-file-manager
#                 Velquist is the desktop's program for its lists (its own desktop entry and
#                 list type, from --source-dir); "gio open" of a list starts it with the list
#                 opened, and Play plays it
#
# CTest runs it as e2e_opened-from-file-manager.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/opened-from-file-manager.sh --velquist PATH
#       --standin PATH --source-dir DIR
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

case_opened_from_file_manager() {
  [ -n "$source_dir" ] || fail "opened-from-file-manager needs --source-dir"
  needs_no_escape "$velquist"
  cp "$source_dir/data/velquist-list.xml" "$XDG_DATA_HOME/mime/packages/"
  update-mime-database "$XDG_DATA_HOME/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
  sed "s|^Exec=velquist |Exec=$(exec_arg "$velquist") |" "$source_dir/data/velquist.desktop" \
    >"$XDG_DATA_HOME/applications/velquist.desktop"
  gio mime application/x-velquist-list velquist.desktop >/dev/null ||
    fail "velquist.desktop cannot be made the default for its lists"

  local -a the_list=(first.spc,002 second.spc,001)
  spc_file first.spc
  spc_file second.spc
  write_list "$list_dir/songs.spl" '\r\n' "${the_list[@]}"
  local type
  type=$(gio info -a standard::content-type "$list_dir/songs.spl" | sed -n 's/.*content-type: //p')
  [ "$type" = application/x-velquist-list ] || fail "songs.spl is taken for $type"

  : >"$log"
  (cd "$work/elsewhere" && gio open "$list_dir/songs.spl") || fail "gio open failed"
  velquist_is_child=0
  started() { velquist_pid=$(pgrep -f -- "^$velquist " | head -n1); [ -n "$velquist_pid" ]; }
  wait_for 15 "velquist started by gio open" started
  wait_for 30 "the main window \"Velquist\"" main_window_shown
  note "gio open started velquist ($velquist_pid) with the list"
  click_play
  check_played "${the_list[@]}"
  close_velquist
}

scenario opened-from-file-manager case_opened_from_file_manager
scenario_main "$@"
