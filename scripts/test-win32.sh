#!/usr/bin/env bash
# Cross-compiles the Windows program, its installer, the Windows backend's test, the window's
# test and the Windows stand-in player with MinGW-w64, then runs under Wine, in one fresh,
# throw-away Wine prefix and a virtual X server of its own:
#   1. the program's PE header and the installer: refused before Windows 10 1607 and beside
#      an install of the other kind; an upgrade and an uninstall refused while the installed
#      program runs, and an upgrade over a closed one; silent install for all users and for
#      the current user, each with the program, the Start-menu shortcut and the uninstall
#      entry in place, the installed program started and its window checked, and a silent
#      uninstall that removes it all;
#   2. the Windows backend's test (with the players' pause, against a stand-in that counts);
#   3. the window's test against the built velquist.exe, its entry boxes' test, the test of
#      its steering (Pause, Previous, Stop, Next, the shortcuts, the media keys, an entry
#      chosen from the name box, the clock held to the millisecond), and the test of second
#      starts (many at once, the paths they hand over, the window in front);
#   4. the hostile-list table against the Windows backend.
# Exits non-zero when the build or a check fails.
#
#   scripts/test-win32.sh                 build and test
#   scripts/test-win32.sh --build-only    build only (also what the end-to-end tests need)
#   scripts/test-win32.sh --test-only     test what an earlier --build-only built
#   scripts/test-win32.sh --test-only program|backend
#       only 1 and 3 (the program and its installer), or only 2 and 4 (the backend and the
#       list table): make test runs the two halves side by side, each in its own prefix
#
# VELQUIST_WIN_BUILD_DIR names the build folder (default: build-win).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${VELQUIST_WIN_BUILD_DIR:-$root/build-win}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

usage() { echo "usage: $0 [--build-only|--test-only [program|backend]]" >&2; exit 2; }
do_build=1 run_tests=1 half=both
case "${1:-}" in
  "") ;;
  --build-only) run_tests=0 ;;
  --test-only) do_build=0 ;;
  *) usage ;;
esac
case "${2:-}" in
  "") ;;
  program | backend) [ "$do_build" = 0 ] || usage; half=$2 ;;
  *) usage ;;
esac

backend_test=$build/tests/win32/win32_backend_test.exe
window_test=$build/tests/win32/win32_window_test.exe
entry_box_test=$build/tests/win32/win32_entry_box_test.exe
steering_test=$build/tests/win32/win32_steering_test.exe
handover_test=$build/tests/win32/win32_handover_test.exe
hostile_test=$build/tests/hostile/hostile_lists_test.exe
standin_exe=$build/tests/e2e/standin_win/standin_player_win.exe
velquist_exe=$build/velquist.exe
# An older version to upgrade from: the same installer, built as version 0.9.0 with a
# velquist.exe that differs from the new one (bytes after its end, which Windows ignores).
older=$build/packaging/older
older_exe=$older/velquist.exe
older_installer=$older/velquist-0.9.0-setup.exe

if [ "$do_build" = 1 ]; then
  # Ninja builds the targets below as one graph; Make's top level builds them one after
  # another (84 s here against 127 s). A folder made earlier keeps its own generator.
  generator=()
  [ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
  cmake "${generator[@]}" -S "$root" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        >/dev/null
  cmake --build "$build" -j"$(nproc)" --target win32_backend_test win32_window_test \
        standin_player_win velquist velquist_installer hostile_lists_test win32_entry_box_test \
        win32_steering_test win32_handover_test
  # Made again only when the program or the installer's script changed since: a second
  # --build-only (the tests' fixture after make test's own build) then costs nothing.
  if [ ! "$older_installer" -nt "$velquist_exe" ] ||
     [ ! "$older_installer" -nt "$build/packaging/installer.nsi" ]; then
    mkdir -p "$older"
    { cat "$velquist_exe"; printf 'an older build'; } >"$older_exe"
    makensis -V2 -NOCD -DVERSION=0.9.0 "-DEXE_FILE=$older_exe" "-DOUT_FILE=$older_installer" \
             "$build/packaging/installer.nsi"
  fi
  echo "built: $standin_exe"
fi
[ "$run_tests" = 1 ] || exit 0
installer=$(ls "$build"/velquist-*-setup.exe 2>/dev/null) ||
  { echo "test-win32: nothing built in $build (run with --build-only first)" >&2; exit 1; }

# A prefix of our own: no association, no state left by an earlier run, no Mono or Gecko
# installer prompt, and no menu entries written into the home folder.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/velquist-wine.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  # Nothing may outlive the test: end the prefix's server and every program it runs.
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$prefix" "$prefix".*
}
trap cleanup EXIT

# Runs inside the virtual X server, which Wine's windows need.
under_x() {
  local started=$SECONDS rc=0
  if ! timeout 240 "$wine" wineboot --init >"$prefix.boot.log" 2>&1; then
    echo "test-win32: wineboot --init failed:" >&2; cat "$prefix.boot.log" >&2
    return 1
  fi
  # Let the first start of the prefix finish everything it began before the tests run.
  "$wineserver" -w
  # The program needs Windows 10; Wine's prefix may start as an older Windows.
  timeout 60 "$wine" winecfg -v win10 >"$prefix.boot.log" 2>&1
  echo "wine prefix made in $(( SECONDS - started )) s"
  # One server for the rest of the run keeps each program's start quick.
  "$wineserver" -p

  if [ "$half" != backend ]; then
    program_checks || rc=1
  fi
  if [ "$half" != program ]; then
    backend_checks || rc=1
  fi
  "$wineserver" -k 2>/dev/null || true
  return $rc
}

# The program and its installer: 1 and 3 above.
program_checks() {
  local started=$SECONDS rc=0
  bash "$root/tests/win32/check-installer.sh" "$wine" "$installer" "$velquist_exe" \
    "$older_installer" "$older_exe" "$window_test" || rc=1
  echo "installer checks ran for $(( SECONDS - started )) s"

  # The command line that asks for no window: --help and --version answer on standard output
  # and end with 0; an unknown option is refused on standard error with 2, and nothing is
  # opened or handed over.
  local row option want text out status
  for row in "--version|0|velquist 1." "-h|0|Usage: velquist" \
    "--help|0|Usage: velquist [OPTION]... [LIST|FOLDER|SPC FILE]..." \
    "--play|2|unknown option '--play'" "--no-fades|2|unknown option '--no-fades'"; do
    IFS='|' read -r option want text <<<"$row"
    out=$(timeout 60 "$wine" "$velquist_exe" "$option" 2>&1)
    status=$?
    if [ "$status" != "$want" ] || [[ "$out" != *"$text"* ]]; then
      echo "FAIL: velquist.exe $option: exit $status (not $want), said: $out"
      rc=1
    fi
  done
  echo "command-line checks done"

  started=$SECONDS
  timeout 120 "$wine" "$window_test" "Z:${velquist_exe//\//\\}" >"$prefix.window.log" 2>&1 || rc=1
  cat "$prefix.window.log"
  echo "window test ran for $(( SECONDS - started )) s"

  started=$SECONDS
  timeout 120 "$wine" "$entry_box_test" >"$prefix.entry-box.log" 2>&1 || rc=1
  cat "$prefix.entry-box.log"
  echo "entry box test ran for $(( SECONDS - started )) s"

  started=$SECONDS
  timeout 180 "$wine" "$steering_test" >"$prefix.steering.log" 2>&1 || rc=1
  cat "$prefix.steering.log"
  echo "steering test ran for $(( SECONDS - started )) s"

  started=$SECONDS
  timeout 300 "$wine" "$handover_test" "Z:${velquist_exe//\//\\}" >"$prefix.handover.log" 2>&1 || rc=1
  cat "$prefix.handover.log"
  echo "second starts test ran for $(( SECONDS - started )) s"

  return $rc
}

# The backend and the hostile-list table: 2 and 4 above.
backend_checks() {
  local started=$SECONDS rc=0
  # Wine reaches the Unix file system as drive Z:.
  timeout 300 "$wine" "$backend_test" "Z:${standin_exe//\//\\}" >"$prefix.backend.log" 2>&1 || rc=1
  # Once in several fresh runs Wine ended the test at once without running a line of it (no
  # output at all, within a second); the cause is not known yet. Such a start is said and made
  # again once; a test that fails, or fails to start twice, still fails.
  if [ "$rc" != 0 ] && [ ! -s "$prefix.backend.log" ] && [ $(( SECONDS - started )) -le 2 ]; then
    echo "test-win32: Wine ended the backend test at once with no output; starting it again"
    rc=0
    timeout 300 "$wine" "$backend_test" "Z:${standin_exe//\//\\}" >"$prefix.backend.log" 2>&1 || rc=1
  fi
  cat "$prefix.backend.log"
  echo "backend test ran for $(( SECONDS - started )) s"

  started=$SECONDS
  timeout 300 "$wine" "$hostile_test" >"$prefix.hostile.log" 2>&1 || rc=1
  grep -v '^\[       OK \]\|^\[ RUN      \]' "$prefix.hostile.log"
  echo "hostile-list table ran for $(( SECONDS - started )) s"
  return $rc
}
export -f under_x program_checks backend_checks
export half wine wineserver backend_test window_test entry_box_test steering_test handover_test \
  hostile_test standin_exe velquist_exe installer older_installer older_exe prefix root

rc=0
"$root/tests/support/with-x.sh" -- bash -c under_x || rc=$?
echo "build and test took $SECONDS s in all"
exit $rc
