#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its figures.
#   run-benchmarks.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]    (default: build)
# Programs that draw windows (those linked with Qt's GUI library) run under a virtual X
# server of their own, so the figures do not depend on the desktop they are started from.
# The Windows program's benchmarks (WINDOWS_BUILD_DIR/bench/win32/*.exe, cross-built) run under
# Wine, in a fresh prefix and a virtual X server of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
windows_build=${2:-}
with_x=tests/support/with-x.sh

shopt -s nullglob
programs=()
for program in "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] && programs+=("$program")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "No benchmark programs in $build/bench: build first (make build)." >&2
  exit 1
fi

status=0
for program in "${programs[@]}"; do
  echo "== $(basename "$program") =="
  if readelf -d "$program" 2>/dev/null | grep -q 'NEEDED.*libQt6Gui'; then
    bash "$with_x" -- "$program" || status=1
  else
    "$program" || status=1
  fi
  echo
done

# Runs inside the virtual X server: a fresh prefix, then each Windows benchmark.
run_windows_benchmarks() {
  local prefix
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/velquist-bench-wine.XXXXXX")
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  local rc=0 program
  timeout 240 /usr/lib/wine/wine64 wineboot --init >"$prefix.boot.log" 2>&1 || rc=1
  /usr/lib/wine/wineserver -w
  for program in "$@"; do
    echo "== $(basename "$program") (under Wine) =="
    # Wine's output goes to a file: a pipe can stay open after the program ends.
    timeout 600 /usr/lib/wine/wine64 "$program" >"$prefix.out" 2>&1 || rc=1
    grep -v '^wine: ' "$prefix.out" || true
    echo
  done
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  rm -rf "$prefix" "$prefix".*
  return $rc
}
export -f run_windows_benchmarks

if [ -n "$windows_build" ]; then
  windows_programs=("$windows_build"/bench/win32/*.exe)
  if [ ${#windows_programs[@]} -gt 0 ]; then
    bash "$with_x" -- bash -c 'run_windows_benchmarks "$@"' _ "${windows_programs[@]}" || status=1
  fi
fi
exit $status
