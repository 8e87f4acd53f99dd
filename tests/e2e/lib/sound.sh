# A sound server of the case's own, for the cases that listen to what the players sound like:
# PulseAudio, or PipeWire with its PulseAudio server and its session manager, in the case's
# runtime folder (where the program, the players and pactl all find it and no other case
# does), with a sink that plays into nothing and the memory of each program's volume that
# sound servers keep. Sourced by lib/run.sh.

# start_sound_server pulseaudio|pipewire
start_sound_server() {
  case "$1" in
    pulseaudio)
      pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        -L "module-null-sink sink_name=quiet" -L module-native-protocol-unix \
        -L module-stream-restore -L module-always-sink >"$work/sound.log" 2>&1 &
      sound_pids+=($!)
      ;;
    pipewire)
      # Its session manager wants a session bus: one of the sound server's own, so that the
      # program's bus sees nothing of it.
      local bus
      bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
        fail "no session bus for PipeWire"
      sound_bus_pid=${bus##*$'\n'}
      local address=${bus%%$'\n'*}
      DBUS_SESSION_BUS_ADDRESS=$address pipewire >"$work/sound.log" 2>&1 &
      sound_pids+=($!)
      wait_for 10 "PipeWire's socket" test -S "$XDG_RUNTIME_DIR/pipewire-0"
      DBUS_SESSION_BUS_ADDRESS=$address wireplumber >>"$work/sound.log" 2>&1 &
      sound_pids+=($!)
      DBUS_SESSION_BUS_ADDRESS=$address pipewire-pulse >>"$work/sound.log" 2>&1 &
      sound_pids+=($!)
      ;;
    *) fail "no sound server named $1" ;;
  esac
  sink_ready() { [ -n "$(pactl list short sinks 2>/dev/null)" ]; }
  # WirePlumber, which makes PipeWire's sink, took over 15 s to start beside two compiles on a
  # two-processor machine; a server that never comes up still fails the case.
  wait_for 40 "the $1 sound server and a sink" sink_ready
  note "sound server: $(pactl info | grep '^Server Name' | cut -d' ' -f3-)"
}

stop_sound_server() {
  [ ${#sound_pids[@]} -gt 0 ] && kill "${sound_pids[@]}" 2>/dev/null &&
    wait "${sound_pids[@]}" 2>/dev/null
  sound_pids=()
  [ -n "$sound_bus_pid" ] && kill "$sound_bus_pid" 2>/dev/null
  sound_bus_pid=""
}

# sink_inputs: a line "<stream> <process> <volume>" for each playback stream: its number,
# the process it names, and its volume as a fraction of full (the first channel's).
sink_inputs() {
  pactl list sink-inputs 2>/dev/null | awk '
    /^Sink Input #/ { number = substr($3, 2); volume = "" }
    /^[ \t]*Volume:/ { volume = $3 / 65536 }
    /application\.process\.id = / { gsub(/"/, "", $3); print number, $3, volume }'
}

# PipeWire opens a new stream silent and sets its volume a moment later, a moment that lasts
# longer on a busy machine: a stream's volume counts from its first sample above silence, or
# from this long after it was first seen.
stream_opening_ms=2000

# sample_volumes FILE: every 100 ms until killed, a line "<ms> <file> <volume> <stream>" in
# FILE for each playback stream of a process playing a file of the list.
sample_volumes() {
  local now stream process volume file
  local -A file_of=()
  while :; do
    now_ms_in now
    while read -r stream process volume; do
      if [ -z "${file_of[$process]+set}" ]; then
        last_argument_of "$process" file || file=""
        file_of[$process]=$file
      fi
      file=${file_of[$process]}
      [[ $file == "$list_dir"/* ]] && echo "$now ${file##*/} $volume $stream" >>"$1"
    done < <(sink_inputs)
    snooze 0.1
  done
}

# with_probe_stream COMMAND...: runs COMMAND while an mpv of the case's own plays a tone
# from a file outside the list, once its stream is up; $probe_stream is that stream's number,
# $probe_volume the volume it started at.
with_probe_stream() {
  mkdir -p "$work/probe"
  tone_spc "$work/probe/probe.spc"
  mpv --no-config --ao=pulse --no-video --really-quiet -- "$work/probe/probe.spc" &
  local probe=$!
  probe_stream="" probe_volume=""
  local probe_seen=""
  probe_stream_up() {
    local stream process volume now
    now_ms_in now
    while read -r stream process volume; do
      if [ "$process" = "$probe" ]; then
        # Not while it opens silent (see stream_opening_ms).
        : "${probe_seen:=$now}"
        awk -v v="$volume" 'BEGIN { exit !(v == 0) }' &&
          [ $((now - probe_seen)) -lt "$stream_opening_ms" ] && return 1
        probe_stream=$stream probe_volume=$volume
        return 0
      fi
    done < <(sink_inputs)
    return 1
  }
  wait_for 10 "mpv's stream" probe_stream_up
  "$@"
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null
}

# new_stream_volume: the volume a new mpv stream starts at, the one the sound server
# remembers for mpv.
new_stream_volume() {
  with_probe_stream true
  echo "$probe_volume"
}

# set_remembered_volume FRACTION: a first mpv stream is set to FRACTION of full volume, which
# the sound server remembers for mpv's next streams.
set_remembered_volume() {
  set_probe_volume() {
    pactl set-sink-input-volume "$probe_stream" \
      "$(awk -v f="$1" 'BEGIN { printf "%d", f * 65536 }')"
    sleep 0.3
  }
  with_probe_stream set_probe_volume "$1"
}
