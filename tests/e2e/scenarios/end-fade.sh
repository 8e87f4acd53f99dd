#!/usr/bin/env bash
# end-fade        (mpv-sound player, --sound pulseaudio|pipewire) a list whose files ask for
#                 end fades plays through mpv into a sound server of the case's own: each
#                 stream is at full volume until its fade, falls over the fade its file asks
#                 for (shortened to the entry's time less a second) and is near silence at
#                 the entry's time; an entry without a fade stays full; every entry ends on
#                 time; and after the list a new mpv stream starts at the volume the sound
#                 server remembered before it
#
# CTest runs it as e2e_end-fade_pulseaudio and e2e_end-fade_pipewire.
# By hand (see tests/e2e/lib/run.sh):
#   tests/support/with-x.sh --wm -- tests/e2e/scenarios/end-fade.sh --velquist PATH
#       --player mpv-sound --sound pulseaudio|pipewire
set -uo pipefail
# shellcheck source=../lib/run.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../lib/run.sh"

# check_fade NAME SECONDS FADE_MS: the samples of NAME's stream against its fade, the entry's
# start taken as its mpv's start. Prints the samples of its last three seconds.
check_fade() {
  local name=$1 seconds=$2 fade=$3 start
  start=$(millis_of "start $list_dir/$name $(expected_cwd) ")
  [ -n "$start" ] || fail "no start of $name"
  local end=$((start + seconds * 1000))
  note "$name: samples of its stream (ms before the entry's end, volume):"
  awk -v n="$name" -v e="$end" '$2 == n && $1 >= e - 3500 { printf "  %6d %.3f\n", e - $1, $3 }' \
    "$work/volumes"
  # The volume the entry's stream starts at: what the sound server remembered for mpv.
  local verdict
  verdict=$(awk -v n="$name" -v e="$end" -v f="$fade" -v v="$remembered" \
    -v opening="$stream_opening_ms" '
    function level(to_end) { return to_end <= 0 ? 0 : (f == 0 || to_end >= f ? 1 : to_end / f) }
    function wrong(what) { print what; failed = 1; exit }
    $2 != n { next }
    # A stream that opens silent (see stream_opening_ms) has its volume from its first sample
    # above silence.
    !($4 in opened) {
      if (!($4 in seen_at)) seen_at[$4] = $1
      if ($3 == 0 && $1 - seen_at[$4] < opening) next
      opened[$4] = 1
    }
    { seen++; if ($3 < lowest || seen == 1) lowest = $3 }
    # Before the fade (its mpv starts a little after the entry does): full.
    $1 <= e - f - 600 && $3 < v - 0.01 { wrong("at " e - $1 " ms before its end: " $3 ", not full " v) }
    # During the fade: where the curve says, give or take the launch and the clock.
    f > 0 && $1 >= e - f + 400 && $1 <= e - 400 {
      want = v * level(e - $1); off = $3 - want; if (off < 0) off = -off
      if (off > v * 0.2) wrong("at " e - $1 " ms before its end: " $3 ", not about " want)
      during++
    }
    # Near silence at the end: a sample of its last second (or after, while the player ends)
    # no louder than the curve allows there. The samples come up to half a second apart on a
    # busy machine.
    f > 0 && $1 >= e - 1000 && $3 <= v * (level(e - $1) + 0.1) { near++ }
    END {
      if (failed) exit
      if (!seen) { print "no samples"; exit }
      if (f > 0 && !during) { print "no samples during its fade"; exit }
      if (f > 0 && !near) { print "not near silence at its end: lowest " lowest; exit }
      if (f == 0 && lowest < v - 0.01) { print "it was turned down to " lowest; exit }
    }' "$work/volumes")
  [ -z "$verdict" ] || fail "$name: $verdict"
  if [ "$fade" -gt 0 ]; then
    note "$name: full until its fade of $fade ms, then down to silence at its end"
  else
    note "$name: no fade, full to its end"
  fi
}

case_end_fade() {
  # An mpv playing into a sound server takes up to a few seconds to end on a busy machine, as
  # it lets its stream go: the entries' times are measured from one start to the next.
  mpv_gone_ms=4000
  remembered=0.7
  set_remembered_volume "$remembered"
  local before
  before=$(new_stream_volume)
  note "a new mpv stream starts at $before"
  awk -v b="$before" -v v="$remembered" 'BEGIN { exit !(b > v - 0.01 && b < v + 0.01) }' ||
    fail "the sound server did not remember mpv's volume: $before"

  # Six seconds with three of fade; three without a fade; four asking for nine, shortened to
  # three.
  mkdir -p "$list_dir"
  faded_spc_file first.spc 3000
  faded_spc_file second.spc 0
  faded_spc_file third.spc 9000
  write_list "$list_dir/fades.spl" '\r\n' first.spc,006 second.spc,003 third.spc,004
  sample_volumes "$work/volumes" &
  watcher_pids+=($!)
  start_velquist
  open_list "$list_dir/fades.spl"
  click_play
  check_played first.spc,006 second.spc,003 third.spc,004
  check_fade first.spc 6 3000
  check_fade second.spc 3 0
  check_fade third.spc 4 3000

  local after
  after=$(new_stream_volume)
  note "after the list a new mpv stream starts at $after (before the list: $before)"
  awk -v a="$after" -v b="$before" 'BEGIN { exit !(a > b - 0.01 && a < b + 0.01) }' ||
    fail "mpv's remembered volume changed from $before to $after"
  close_velquist
}

scenario end-fade case_end_fade
scenario_main "$@"
