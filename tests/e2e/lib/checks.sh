# What the player saw: the player's log read back, and the checks that the entries started
# in order and ended at their times, or that nothing started. Sourced by lib/run.sh.

log_lines() { grep -c '' "$log" || true; }
close_count() { grep -c '^close ' "$log" || true; }
# closes_at_least N: whether the log has N "close" lines yet; read by the shell itself, as the
# wait for a whole list asks twenty times a second.
closes_at_least() {
  local line closes=0
  [ "$1" -le 0 ] && return 0
  while IFS= read -r line; do
    [[ $line == "close "* ]] && ((++closes >= $1)) && return 0
  done 2>/dev/null <"$log"
  return 1
}

# The path and working directory as the player sees them: Wine shows Unix folders on Z:.
expected_cwd() {
  local folder
  folder=$(cd "$(dirname "$velquist")" && pwd -P)
  if [ "$player" = wine ]; then
    printf 'Z:%s' "${folder//\//\\}"
  elif [ "$player" = bus ] || [ "$player" = bus-window ]; then
    # The session bus starts the player in a folder of its own choosing.
    printf '/'
  else
    printf '%s' "$folder"
  fi
}

# millis_of PREFIX: the time on the log line that is PREFIX followed by a number, or nothing.
millis_of() {
  local line
  while IFS= read -r line; do
    if [[ $line == "$1"* ]]; then
      local rest=${line#"$1"}
      [[ $rest =~ ^[0-9]+$ ]] && { echo "$rest"; return; }
    fi
  done <"$log"
}

no_player_left() {
  [ -z "$(standin_pids)" ] && [ -z "$(xdotool search --name ' - WinSPC$' 2>/dev/null)" ] &&
    [ -z "$(xdotool search --class '^mpv$' 2>/dev/null)" ]
}

# After a click on Play that should start a player: the click is a synthetic one, and now and
# then, right after the Open dialog has closed, it has not reached the program at all: the
# player's log stayed empty, and the program's clock never started. That is told apart, by
# the program's own media controls, from a Play that was taken and started nothing (which
# fails the case as before), and Play is clicked once more.
ensure_play_taken() {
  first_start() { velquist_alive; [ "$(log_lines)" -gt "${play_log_lines:-0}" ]; }
  within 8 first_start && return 0
  # The Windows program has no media controls to ask; a message box means Play was taken.
  [ "$program" = windows ] && return 0
  [ -z "$(windows_named '^Velquist$' | grep -vx "$main_window")" ] || return 0
  local status
  status=$(timeout 5 playerctl --player=velquist status 2>>"$work/playerctl.err")
  if [ "$status" != Stopped ]; then
    note "nothing started yet; the program's media controls say \"$status\""
    return 0
  fi
  # The answer came through the window's event loop: a click it had queued has run by now.
  first_start && return 0
  note "nothing started and the program's media controls say \"$status\": the click on Play" \
    "did not reach the program; clicking it again"
  # Any popup (a window outside the window manager's care) up meanwhile, for a look at where
  # the click went.
  if [ "$desktop" = x11 ]; then
    local shown
    for shown in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
      xwininfo -id "$shown" 2>/dev/null | grep -q "Override Redirect State: yes" || continue
      [ "$(xdotool getwindowname "$shown" 2>/dev/null)" = Openbox ] && continue
      note "  a popup is up: $(xwininfo -id "$shown" 2>/dev/null |
        awk '/xwininfo:/ { $1 = ""; print } /Width:|Height:|Absolute upper-left/' | tr -s ' \n' ' ')"
    done
  fi
  click_play
}

# How an entry's time is checked, by the player it plays through, and why; the program's clock
# for an entry starts when it launches the entry's player: on the Play click for the first
# entry, right after the previous player was asked to close (and, for a player that lingers,
# was gone) for the others.
#   own-start       each close comes the entry's time after the previous close (or the click),
#                   and after the player's own start: the stand-in starts at once and logs its
#                   own start and close.
#   previous-close  the same, measured from the previous close alone: Wine takes a few hundred
#                   milliseconds to start a program; a player started by the bus, one handed
#                   the file by name, and audacious start when they get to it.
#   from-launch     measured from the previous player's quit, which the next launch waits for
#                   (at most linger_wait_ms): a player the bus starts and that lingers after
#                   its window; the bus may take seconds to start it on a busy machine, so its
#                   own start only bounds the entry from above.
#   start-to-next-start  from the player's start to the next player's start, which follows the
#                   close request at once, and each window gone soon after the request (the
#                   last soon after its time): mpv logs nothing itself, and a watcher sees its
#                   windows go up to a second late on a busy machine (mpv_gone_ms).
declare -gA entry_timing=(
  [native]=own-start [dialog]=previous-close [wine]=previous-close [bus]=previous-close
  [handover]=previous-close [audacious]=previous-close [bus-window]=from-launch
  [mpv]=start-to-next-start [mpv-wayland]=start-to-next-start [mpv-nowindow]=start-to-next-start
  [mpv-sound]=start-to-next-start
)
# Launching a player and the scheduling around it, on a machine with other work beside.
launch_ms=500
# The watcher sees an mpv process start within its round of 50 ms, and mpv's own start
# varies by a few hundred milliseconds more on a busy machine.
watched_start_ms=700
# The longest the program waits for a lingering player to be gone before it launches the next.
linger_wait_ms=1000

# How long each entry was paused, in milliseconds, by its name: its count held that long, and
# it closes that much later. A case that pauses an entry notes it here before check_played.
declare -gA paused_ms=()

# check_played NAME,TIME...: every entry started in order in the list's folder with the
# program's folder as working directory, and closed at its time (plus its pause, paused_ms).
check_played() {
  local cwd count=$#
  cwd=$(expected_cwd)
  enough_closes() {
    velquist_alive
    closes_at_least "$count"
  }
  local total=0 entry
  for entry in "$@"; do total=$((total + 10#${entry##*,})); done
  ensure_play_taken
  wait_for $((total + 20)) "$count players to be started and closed" enough_closes

  local starts
  starts=$(grep '^start ' "$log" | cut -d' ' -f2 | tr '\n' ' ')
  local expected_starts=""
  for entry in "$@"; do expected_starts+="$(program_path "$list_dir/${entry%,*}") "; done
  [ "$starts" = "$expected_starts" ] ||
    fail "players started for: $starts; expected: $expected_starts"

  # How each entry is timed, by its player (see entry_timing above check_played).
  local timing=${entry_timing[$player]:-}
  [ -n "$timing" ] || fail "no timing rule for the $player player"
  printf '%-11s %4s %10s %10s %14s %9s %14s %9s\n' entry time "start (ms)" "close (ms)" \
    "close-previous" offset "close-start" offset
  local k=0 failures="" line
  local -a names=() seconds=() starts=() closes=() quits=()
  while IFS= read -r line; do
    [[ $line =~ ^quit\ ([0-9]+)$ ]] && quits+=("${BASH_REMATCH[1]}")
  done <"$log"
  for entry in "$@"; do
    names+=("${entry%,*}")
    seconds+=($((10#${entry##*,})))
    local file start close
    file=$(program_path "$list_dir/${entry%,*}")
    start=$(millis_of "start $file $cwd ")
    [ -n "$start" ] || fail "entry $k: no start line \"start $file $cwd <ms>\""
    close=$(millis_of "close $file ")
    [ -n "$close" ] || fail "entry $k: no close line for $file"
    starts+=("$start")
    closes+=("$close")
    k=$((k + 1))
  done
  local previous=$play_clicked_ms
  for ((k = 0; k < count; k++)); do
    local due=$((seconds[k] * 1000 + ${paused_ms[${names[k]}]:-0}))
    local since_previous=$((closes[k] - previous)) held=$((closes[k] - starts[k]))
    local late=$((since_previous - due)) held_off=$((held - due))
    case $timing in
      own-start | previous-close)
        [ "${late#-}" -gt "$launch_ms" ] && failures+=" ${names[k]} closed ${late} ms off its time;"
        [ "$timing" = own-start ] && [ "${held_off#-}" -gt "$launch_ms" ] &&
          failures+=" ${names[k]} closed ${held_off} ms off its time after its start;"
        ;;
      from-launch)
        local launched=$play_clicked_ms
        ((k > 0)) && launched=${quits[k - 1]:-}
        [ -n "$launched" ] || fail "entry $((k - 1)): its player logged no quit"
        local from_launch=$((closes[k] - launched - due))
        [ "${from_launch#-}" -gt "$launch_ms" ] &&
          failures+=" ${names[k]} closed ${from_launch} ms off its time after its launch;"
        [ "$held_off" -gt "$launch_ms" ] &&
          failures+=" ${names[k]} closed ${held_off} ms past its time after its start;"
        if [ "$late" -lt -"$launch_ms" ] || [ "$late" -gt $((linger_wait_ms + launch_ms)) ]; then
          failures+=" ${names[k]} closed ${late} ms off its time;"
        fi
        ;;
      start-to-next-start)
        if ((k + 1 < count)); then
          local played=$((starts[k + 1] - starts[k]))
          [ "$((played > due ? played - due : due - played))" -gt "$watched_start_ms" ] &&
            failures+=" ${names[k]} played ${played} ms, not ${due};"
          local gone=$((closes[k] - starts[k + 1]))
          { [ "$gone" -lt -"$watched_start_ms" ] || [ "$gone" -gt "${mpv_gone_ms:-2000}" ]; } &&
            failures+=" ${names[k]}'s window went ${gone} ms after the next start;"
        elif [ "$held_off" -lt -"$launch_ms" ] || [ "$held_off" -gt 2000 ]; then
          failures+=" ${names[k]} closed ${held_off} ms off its time after its start;"
        fi
        ;;
    esac
    printf '%-11s %4s %10d %10d %11d ms %+6d ms %11d ms %+6d ms\n' "${names[k]}" \
      "${seconds[k]}" $((starts[k] - play_clicked_ms)) $((closes[k] - play_clicked_ms)) \
      "$since_previous" "$late" "$held" "$held_off"
    previous=${closes[k]}
  done
  [ -z "$failures" ] || fail "not at the entries' times:$failures"

  wait_for 10 "every player to end and its window to go" no_player_left

  # After the last entry the clock stops: nothing more is started.
  local lines
  lines=$(log_lines)
  sleep 2
  velquist_alive
  [ "$(log_lines)" = "$lines" ] || fail "something happened after the last entry"
  note "nothing more happened in the 2 s after the last entry"
}

# Nothing was started, and nothing follows (the clock never ran).
expect_nothing_started() {
  sleep 1.5
  velquist_alive
  [ "$(log_lines)" = 0 ] || fail "a player was started: $(cat "$log")"
  no_player_left || fail "a player is running"
  note "nothing was started"
}

# expect_log COUNT LINE-PREFIX...: the log reaches COUNT lines, the last ones starting with
# the prefixes given, in order.
expect_log() {
  local count=$1
  shift
  log_has() { velquist_alive; [ "$(log_lines)" -ge "$count" ]; }
  wait_for 10 "$count lines in the player's log" log_has
  [ "$(log_lines)" = "$count" ] || fail "more happened than expected: $(cat "$log")"
  local line=$((count - $# + 1)) prefix
  for prefix in "$@"; do
    [[ $(sed -n "${line}p" "$log") == "$prefix"* ]] || fail "line $line is not $prefix: $(cat "$log")"
    line=$((line + 1))
  done
}
