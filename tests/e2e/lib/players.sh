# The SPC players a case plays through (see lib/run.sh): the bus stand-in and its session
# bus, the user's own copy of a player, and the watchers that log what mpv and audacious do
# as the stand-ins log it themselves. Sourced by lib/run.sh.

mpv_like() {
  [ "$player" = mpv ] || [ "$player" = mpv-wayland ] || [ "$player" = mpv-nowindow ] ||
    [ "$player" = mpv-sound ]
}
needs_standin() {
  ! mpv_like && [ "$player" != bus ] && [ "$player" != handover ] && [ "$player" != audacious ]
}

# The bus stand-in, copied into the case's folder (so that it is found and ended with the
# case), as the service the session bus starts by name; a bus of the case's own that reads
# the case's service folder (it reads the folders once, when it starts).
bus_application=org.velquist.E2eStandin
copy_bus_player() {
  mkdir -p "$work/bin"
  bus_player=$work/bin/standin_bus_player.py
  cp "$source_dir/tests/e2e/standin_bus_player.py" "$bus_player" ||
    fail "no bus stand-in in $source_dir/tests/e2e"
  needs_no_escape "$bus_player"
}
setup_bus_player() {
  copy_bus_player
  local window_option=""
  [ "$player" = bus-window ] && window_option="--window $(exec_arg "$standin")"
  mkdir -p "$XDG_DATA_HOME/dbus-1/services"
  cat >"$XDG_DATA_HOME/dbus-1/services/$bus_application.service" <<EOF
[D-BUS Service]
Name=$bus_application
Exec=/usr/bin/python3 $bus_player $window_option $bus_application
EOF
  local started
  started=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
    fail "no session bus of the case's own"
  export DBUS_SESSION_BUS_ADDRESS=${started%%$'\n'*}
  bus_pid=${started##*$'\n'}
  note "session bus $DBUS_SESSION_BUS_ADDRESS (process $bus_pid)"
}

# Whether the process has ended and waits to be collected (a zombie): an mpv that GIO
# started belongs to whoever collects orphans, which may take its time.
ended_process() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

# last_argument_of PID NAME: the last argument the process was started with (the file, for a
# player), into the variable NAME; false when the process is gone.
last_argument_of() {
  local -n last_argument=$2
  local -a arguments
  mapfile -d '' -t arguments 2>/dev/null <"/proc/$1/cmdline" || return 1
  [ ${#arguments[@]} -gt 0 ] || return 1
  last_argument=${arguments[-1]}
}

# mpv_pids ARRAY: the processes named mpv into the array named ARRAY, read from /proc by the
# shell itself (a pgrep each time the watcher came round cost a process).
mpv_pids() {
  local -n found=$1
  local dir name
  found=()
  for dir in /proc/[0-9]*; do
    if read -r name 2>/dev/null <"$dir/comm" && [ "$name" = mpv ]; then
      found+=("${dir#/proc/}")
    fi
  done
}

# track_mpv KNOWN ON_START: each mpv process playing a file of the list that the associative
# array named KNOWN (process -> file) does not hold yet is added to it, and ON_START runs with
# the process and the file.
track_mpv() {
  local -n known_players=$1
  local pid file
  local -a pids
  mpv_pids pids
  for pid in "${pids[@]}"; do
    [ -n "${known_players[$pid]:-}" ] && continue
    last_argument_of "$pid" file || continue
    [[ $file == "$list_dir"/* ]] || continue
    known_players[$pid]=$file
    "$2" "$pid" "$file"
  done
}

# For mpv: writes "start <file> <cwd> <ms>" when an mpv process playing a file of the list
# appears, and "close <file> <ms>" once that process shows no window any more; the file of
# each that showed a window goes into $work/mpv-windows. The start is the process's own start
# time (the kernel's, in clock ticks after boot), so that it does not depend on how quickly
# the watcher comes round on a busy machine.
log_mpv_start() {
  local started
  started=$(process_start_ms "$1") || return 0
  echo "start $2 $(readlink "/proc/$1/cwd") $started" >>"$log"
}
watch_mpv() {
  local -A file_of=() shown=()
  local pid window_pids=""
  # Sway lists every window at once: asked once a round, not once a player.
  has_window() {
    if [ "$desktop" = wayland ]; then
      grep -qx "$1" <<<"$window_pids"
    else
      [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]
    fi
  }
  while :; do
    track_mpv file_of log_mpv_start
    [ "$desktop" = wayland ] && [ ${#file_of[@]} -gt 0 ] &&
      window_pids=$(sway_windows | cut -d'|' -f3)
    for pid in "${!file_of[@]}"; do
      [ "${file_of[$pid]}" = done ] && continue
      if has_window "$pid"; then
        [ -z "${shown[$pid]:-}" ] && echo "${file_of[$pid]}" >>"$work/mpv-windows"
        shown[$pid]=1
      elif [ -n "${shown[$pid]:-}" ] || ! kill -0 "$pid" 2>/dev/null || ended_process "$pid"; then
        echo "close ${file_of[$pid]} $(now_ms)" >>"$log"
        file_of[$pid]=done
      fi
    done
    snooze 0.05
  done
}

# on_bus NAME: whether NAME has an owner on the case's session bus.
on_bus() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

# audacious plays into SDL's silent device, which keeps real time (ALSA's null device takes a
# whole track at once). Its output is the one enabled in the plugin registry that its first
# start writes, so a first start without a window writes it, and SDL is then put in place of
# whatever that start found.
prepare_audacious() {
  export SDL_AUDIODRIVER=dummy
  audacious --headless >"$work/audacious-first.log" 2>&1 &
  local first=$!
  wait_for 20 "audacious's first start" on_bus org.atheme.audacious
  kill "$first"
  wait "$first" 2>/dev/null
  local registry=$XDG_CONFIG_HOME/audacious/plugin-registry
  [ -f "$registry" ] || fail "audacious wrote no plugin registry: $(cat "$work/audacious-first.log")"
  awk '$1 ~ /^(transport|playlist|input|effect|output|vis|general|iface)$/ { kind = $1; path = $2 }
       kind == "output" && $1 == "enabled" { $2 = (path ~ /\/sdlout\.so$/) ? 1 : 0 }
       { print }' "$registry" >"$registry.new" && mv "$registry.new" "$registry"
  grep -q 'sdlout.so' "$registry" || fail "audacious has no SDL output"
}

# For audacious: writes "start <file> <ms>" when its control says it plays a file it did not
# play before, and "stop <file> <ms>" or "close <file> <ms>" when its control is asked to stop
# or to quit (the file being the one playing), as the stand-ins log them. One monitor of the
# case's bus sees both, in the order they happened.
watch_audacious() {
  mkfifo "$work/monitor.fifo"
  dbus-monitor --session \
    "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
    "type='method_call',interface='org.mpris.MediaPlayer2.Player',member='Stop'" \
    "type='method_call',interface='org.mpris.MediaPlayer2',member='Quit'" \
    >"$work/monitor.fifo" 2>/dev/null &
  watcher_pids+=($!)
  (
    local line next="" status="" url="" file="" last=""
    while IFS= read -r line; do
      : >"$work/monitor.ready"
      # A changed property's value is on the line after its name.
      if [[ $next && $line =~ variant[[:space:]]+string[[:space:]]\"(.*)\"$ ]]; then
        printf -v "$next" '%s' "${BASH_REMATCH[1]}"
      fi
      next=""
      case $line in
        *'string "xesam:url"'*) next=url ;;
        *'string "PlaybackStatus"'*) next=status ;;
        *"member=Stop"*) echo "stop ${last:-none} $(now_ms)" >>"$log" ;;
        *"member=Quit"*) echo "close ${last:-none} $(now_ms)" >>"$log" ;;
      esac
      [ "$status" = Playing ] && [[ $url == file://* ]] || continue
      file=${url#file://}
      file=${file%\?[0-9]*}
      file=$(printf '%b' "${file//%/\\x}")
      [ "$file" = "$last" ] && continue
      last=$file
      echo "start $file $(now_ms)" >>"$log"
    done <"$work/monitor.fifo"
  ) &
  watcher_pids+=($!)
  wait_for 10 "the watch on audacious's control" test -e "$work/monitor.ready"
}

# The user's own copy of the player, started before the program and from elsewhere.
start_own_copy() {
  if [ "$player" = audacious ]; then
    prepare_audacious
    (cd "$work/elsewhere" && exec audacious) >"$work/audacious.log" 2>&1 &
    own_player=$!
    wait_for 20 "the user's own audacious" on_bus org.mpris.MediaPlayer2.audacious
    watch_audacious
  else
    (cd "$work/elsewhere" && exec /usr/bin/python3 "$bus_player" ${own_copy_option:-} \
      "$bus_application" ${own_copy_file:-}) &
    own_player=$!
    wait_for 10 "the user's own copy of the player" on_bus "$bus_application"
  fi
  note "the user's own copy of the player runs (process $own_player)"
}
