#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its figures.
#   run-benchmarks.sh [BUILD_DIR]    (default: build)
# Programs that draw windows (those linked with Qt's GUI library) run under a virtual X
# server of their own, so the figures do not depend on the desktop they are started from.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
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
exit $status
