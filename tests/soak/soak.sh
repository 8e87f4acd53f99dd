#!/usr/bin/env bash
# Soak: the real program under a virtual X server with a window manager, driven like the
# end-to-end tests and with their stand-in SPC player.
#
#   tests/support/with-x.sh --wm -- tests/soak/soak.sh --velquist PATH --standin PATH
#       [--source-dir DIR]
#
# 1. A list of 60 one-second entries ("001") plays to its end: every entry started in
#    order, every player window closed at its time, no player left over, and the program's
#    resident memory at the end at most 2 MB above what it was after the first entry.
# 2. With a list of 32,767 entries open, the window still answers: a click on the time
#    box's drop-down arrow shows its popup, and resident memory stays under 60 MB.
set -uo pipefail

# The end-to-end tests' library sets up the desk, acts as the user and checks what the
# player saw.
# shellcheck source=../e2e/lib/run.sh
. "$(dirname "$(realpath "$0")")/../e2e/lib/run.sh"
desk_begin --case soak --player native "$@"

readonly kSequenceEntries=60
readonly kGrowthLimitKb=2048
readonly kFullList=32767
readonly kFullListLimitKb=$((60 * 1024))

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$velquist_pid/status"; }

soak_sixty_entries() {
  local -a entries=()
  local k
  for k in $(seq -w 1 "$kSequenceEntries"); do
    spc_file "entry$k.spc"
    entries+=("entry$k.spc,001")
  done
  write_list "$list_dir/soak.spl" '\r\n' "${entries[@]}"
  start_velquist
  open_list "$list_dir/soak.spl"
  click_play
  ensure_play_taken

  first_entry_done() {
    velquist_alive
    closes_at_least 1
  }
  wait_for 20 "the first entry to end" first_entry_done
  local after_first
  after_first=$(rss_kb)

  # Every entry in order, each window closed at its time, no player left, nothing after.
  check_played "${entries[@]}"
  local at_end starts closes
  at_end=$(rss_kb)
  starts=$(grep -c '^start ' "$log")
  closes=$(close_count)
  note "soak: $starts of $kSequenceEntries entries started, $closes windows closed," \
    "no player left; resident memory $after_first kB after the first entry," \
    "$at_end kB at the end ($((at_end - after_first)) kB more)"
  [ "$starts" -eq "$kSequenceEntries" ] || fail "$starts entries started"
  [ "$closes" -eq "$kSequenceEntries" ] || fail "$closes windows closed"
  [ $((at_end - after_first)) -le "$kGrowthLimitKb" ] ||
    fail "resident memory grew by $((at_end - after_first)) kB over $kSequenceEntries entries"
  close_velquist
}

# The program's windows that are mapped, one id a line.
visible_windows() { xdotool search --onlyvisible --pid "$velquist_pid" '' 2>/dev/null | sort; }

soak_full_list() {
  local k
  for ((k = 1; k <= kFullList; k++)); do
    printf 'track%05d.spc,001\r\n' "$k"
  done >"$list_dir/full.spl"
  start_velquist
  local before_open
  before_open=$(rss_kb)
  open_list "$list_dir/full.spl"

  local before
  before=$(visible_windows)
  # The time box lies at 3000, 240 twips (200, 16 pixels), 1095 by 315 twips (73 by 21
  # pixels); its arrow is at its right end.
  click_at 265 26
  local popup=""
  popup_shown() {
    velquist_alive
    popup=$(comm -13 <(echo "$before") <(visible_windows) | head -n1)
    [ -n "$popup" ]
  }
  # As with Play (see ensure_play_taken): a click that never reached the program is told
  # apart from a window that does not answer, by the window answering its media controls
  # (through its own event loop, so after any click it had queued), and clicked once more.
  if ! within 10 popup_shown; then
    timeout 5 playerctl --player=velquist status >/dev/null 2>&1 ||
      fail "no drop-down 10 s after the click, and the window does not answer"
    if ! popup_shown; then
      note "no drop-down 10 s after the click, yet the window answers: the click did not" \
        "reach the program; clicking again"
      click_at 265 26
    fi
  fi
  wait_for 20 "the time box's drop-down to show" popup_shown
  local shown_ms=$(($(now_ms) - clicked_ms)) with_list
  # A drop-down is a window outside the window manager's care, as wide as its box and
  # lined up with it.
  local popup_info main_x popup_x popup_width
  popup_info=$(xwininfo -id "$popup")
  main_x=$(xwininfo -id "$main_window" | awk '/Absolute upper-left X/ { print $4 }')
  popup_x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$popup_info")
  popup_width=$(awk '/Width:/ { print $2 }' <<<"$popup_info")
  grep -q 'Override Redirect State: yes' <<<"$popup_info" &&
    [ "$((popup_x - main_x))" -ge 198 ] && [ "$((popup_x - main_x))" -le 202 ] &&
    [ "$popup_width" -ge 71 ] && [ "$popup_width" -le 75 ] ||
    fail "window $popup is not the time box's drop-down: $popup_info"
  with_list=$(rss_kb)
  note "soak: $kFullList entries open; the drop-down showed $shown_ms ms after the click" \
    "(window $popup); resident memory $before_open kB before opening, $with_list kB after"
  [ "$with_list" -lt "$kFullListLimitKb" ] ||
    fail "resident memory is $with_list kB with $kFullList entries"

  xdotool key Escape
  popup_gone() { ! visible_windows | grep -qx "$popup"; }
  wait_for 10 "the drop-down to close on Escape" popup_gone
  close_velquist
}

setup_desktop
note "soak in $work"
soak_sixty_entries
soak_full_list
note "PASS"
exit 0
