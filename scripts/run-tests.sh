#!/usr/bin/env bash
# Builds Velquist three ways and runs every test once: the unit tests in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), the program's own tests (end to
# end, the soak, the install and package, the Windows program under Wine) in the normal
# build, which is the one shipped, and the libFuzzer targets for a short, fixed number of
# runs; and the static checks (clang-format, clang-tidy).
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step's heading says when it began, counted from here, so a run shows where its time
# goes.
started=$SECONDS
step() { echo "== $* (at $((SECONDS - started)) s) =="; }

bash scripts/install-deps.sh test

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
# Qt's and fontconfig's caches that live for the whole process are not leaks of ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_odr_violation=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Line tables are all the debug information the tests need (the file and line of each frame
# in a sanitizer's or a crash's report); full debug information costs a quarter more
# compiling.
line_tables=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-g1")

step "normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${line_tables[@]}" \
      -DVELQUIST_BUILD_TESTS=ON -DVELQUIST_TESTS=program >/dev/null
cmake --build build -j"$jobs"

# The fuzz targets and the static checks wait on nothing and are timed by nothing, so they run
# beside the rest in the idle scheduling class: they get only the processor time that nothing
# else wants (the tests mostly wait on timers, windows and buses), and a test's process that
# wakes takes its processor back at once, so the entries' timing holds. Their report comes at
# the end.
background_checks() {
  local status=0
  step "fuzz build (clang, libFuzzer), in the background"
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo "${line_tables[@]}" \
        -DCMAKE_CXX_COMPILER=clang++ -DVELQUIST_FUZZ_ONLY=ON >/dev/null
  { cmake --build build-fuzz -j"$jobs" && ctest --test-dir build-fuzz -j"$jobs"; } || status=1
  step "static checks: clang-format, clang-tidy, in the background"
  bash scripts/static-checks.sh build build-fuzz || status=1
  step "fuzz runs and static checks done"
  return $status
}
background_log=$PWD/build/background-checks.log
(
  chrt --idle --pid 0 "$BASHPID"
  background_checks
) >"$background_log" 2>&1 &
background=$!

step "Windows build (MinGW-w64), for the tests under Wine"
VELQUIST_WIN_BUILD_DIR=$PWD/build/tests/win32-cross bash scripts/test-win32.sh --build-only

# clang compiles the tests' Qt and GoogleTest code in two thirds of GCC's time, and lld links
# the test programs in a third of ld's.
step "sanitizer build (clang, lld)"
lld=-fuse-ld=lld
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug "${line_tables[@]}" -DVELQUIST_SANITIZE=ON \
      -DVELQUIST_BUILD_TESTS=ON -DVELQUIST_TESTS=units -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_EXE_LINKER_FLAGS=$lld -DCMAKE_SHARED_LINKER_FLAGS=$lld \
      -DCMAKE_MODULE_LINKER_FLAGS=$lld >/dev/null
cmake --build build-asan -j"$jobs"

# Every test runs inside a session bus of its own, never the machine's: a test that needs
# none sees an empty one, and no library starts a bus of its own under the test's home.
# Each windowed test also has an X server, home and runtime folder of its own, so tests run
# side by side. The program's tests mostly wait on timers and windows, so two more than
# processors; the sanitizer build's programs are several times slower to start and to draw,
# so its tests run one a processor. Nothing but the idle-class checks runs beside the tests,
# which keeps the end-to-end tests' timing: with clang-tidy beside them at the same priority,
# entries closed up to 600 ms late and players' windows went seconds late.
tests_status=0
step "tests: the units, sanitizer build"
dbus-run-session -- ctest --test-dir build-asan -j"$jobs" || tests_status=$?
step "tests: the program's, normal build"
dbus-run-session -- ctest --test-dir build -j"$((jobs + 2))" || tests_status=$?

step "waiting for the fuzz runs and the static checks"
background_status=0
wait "$background" || background_status=$?
cat "$background_log"
step "done"
[ "$tests_status" -eq 0 ] && [ "$background_status" -eq 0 ]
