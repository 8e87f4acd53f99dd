#!/usr/bin/env bash
# The program's command line where it asks for no window: --help and --version answer on
# standard output and end with 0; an unknown option is refused on standard error with 2. Each
# ends before any window or bus is reached: the test gives the program neither a display nor
# a session bus (a bus address that leads nowhere, which a hand-over would try and wait on).
#   command_line_test.sh VELQUIST
set -u
velquist=$1
failures=0
# OPTION|STATUS|STREAM (out or err)|TEXT the stream holds
rows=(
  "--version|0|out|velquist 1."
  "-v|0|out|velquist 1."
  "--help|0|out|Usage: velquist [OPTION]... [LIST|FOLDER|SPC FILE]..."
  "-h|0|out|--no-fade"
  "--play|2|err|unknown option '--play'"
  "--no-fades|2|err|unknown option '--no-fades'"
  "-x|2|err|Try 'velquist --help'"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for row in "${rows[@]}"; do
  IFS='|' read -r option want stream text <<<"$row"
  env -u DISPLAY -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    timeout 20 "$velquist" "$option" a.spl >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" != "$want" ] || ! grep -qF -- "$text" "$work/$stream"; then
    echo "FAIL: velquist $option: exit $status (not $want); out: $(cat "$work/out"); err: $(cat "$work/err")"
    failures=$((failures + 1))
  else
    echo "ok: velquist $option: exit $status"
  fi
done
[ "$failures" = 0 ]
