#!/usr/bin/env bash
# The real program, asked to end by SIGTERM, SIGINT or SIGHUP, ends as closing its window ends
# it: it exits with status 0 (the signal's own action would end it with 128 + the signal) and
# leaves no process of its process group behind.
#   tests/support/with-x.sh --wm -- tests/ui/run-end-signals-test.sh VELQUIST
# Runs inside an X server and a session bus of its own.
set -u
# Job control: each program started in the background gets a process group of its own, and
# keeps SIGINT (a shell without job control has it ignored there).
set -m
velquist=$1
work=$(mktemp -d)
failures=0

fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

# Whether the media player object answers on the bus: the window, and the handlers of the end
# signals before it, are made by then.
answers() {
  dbus-send --session --print-reply --reply-timeout=2000 --dest=org.mpris.MediaPlayer2.velquist \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2 string:Identity >/dev/null 2>&1
}

# Whether process $1 has ended (gone, or a zombie waiting for this shell).
ended() {
  case "$(ps -o stat= -p "$1" 2>/dev/null)" in
    "" | Z*) return 0 ;;
    *) return 1 ;;
  esac
}

for signal in TERM INT HUP; do
  "$velquist" >"$work/$signal.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    answers && break
    ended "$pid" && break
    sleep 0.1
  done
  if ! answers; then
    fail "SIG$signal: velquist did not come up"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$work/$signal.log"
    continue
  fi
  kill -s "$signal" "$pid"
  for _ in $(seq 1 300); do
    ended "$pid" && break
    sleep 0.1
  done
  if ! ended "$pid"; then
    fail "SIG$signal: velquist still runs"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || { fail "SIG$signal: exit status $status"; cat "$work/$signal.log"; }
  if pgrep -g "$pid" >/dev/null 2>&1; then
    fail "SIG$signal: processes left in its group: $(pgrep -g "$pid" | tr '\n' ' ')"
    kill -KILL -- "-$pid" 2>/dev/null
  fi
done

rm -rf "$work"
echo "$failures failures"
[ "$failures" -eq 0 ]
