#!/usr/bin/env bash
# Cross-compiles the Windows backend, its test program and the Windows stand-in player with
# MinGW-w64, then runs the test under Wine in a fresh, throw-away Wine prefix and a virtual
# X server of its own. Exits non-zero when the build or a check fails.
#
#   scripts/test-win32.sh                 build and test
#   scripts/test-win32.sh --build-only    build only (the stand-in for the end-to-end tests)
#
# VELQUIST_WIN_BUILD_DIR names the build folder (default: build-win).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${VELQUIST_WIN_BUILD_DIR:-$root/build-win}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

build_only=0
case "${1:-}" in
  "") ;;
  --build-only) build_only=1 ;;
  *) echo "usage: $0 [--build-only]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target win32_backend_test standin_player_win
test_exe=$build/tests/win32/win32_backend_test.exe
standin_exe=$build/tests/e2e/standin_win/standin_player_win.exe
echo "built: $standin_exe"
[ "$build_only" = 1 ] && exit 0

# A prefix of our own: no association, no state left by an earlier run, and no Mono or
# Gecko installer prompt.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/velquist-wine.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  # Nothing may outlive the test: end the prefix's server and every program it runs.
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$prefix" "$prefix.boot.log"
}
trap cleanup EXIT

# Runs inside the virtual X server, which Wine's windows need.
under_x() {
  local started=$SECONDS
  if ! timeout 240 "$wine" wineboot --init >"$prefix.boot.log" 2>&1; then
    echo "test-win32: wineboot --init failed:" >&2; cat "$prefix.boot.log" >&2
    return 1
  fi
  # Let the first start of the prefix finish everything it began before the test runs.
  "$wineserver" -w
  echo "wine prefix made in $(( SECONDS - started )) s"
  started=$SECONDS
  # Wine reaches the Unix file system as drive Z:.
  local standin_windows="Z:${standin_exe//\//\\}"
  local rc=0
  timeout 300 "$wine" "$test_exe" "$standin_windows" || rc=$?
  echo "test program ran for $(( SECONDS - started )) s"
  "$wineserver" -k 2>/dev/null || true
  return $rc
}
export -f under_x
export wine wineserver test_exe standin_exe prefix

rc=0
"$root/tests/support/with-x.sh" -- bash -c under_x || rc=$?
echo "build and test took $SECONDS s in all"
exit $rc
