#!/usr/bin/env bash
# The static checks of `make test`:
#   1. every C++ source and header is formatted as .clang-format says;
#   2. clang-tidy (.clang-tidy) finds nothing in the program's own .cpp files (and the fuzz
#      targets') that the builds compile, with each build's compile_commands.json; with
#      --everything, in the tests' and the benchmarks' too.
#   static-checks.sh [--everything] BUILD_DIR...
#       (e.g. build build-fuzz; the first build naming a file wins; for --everything, a
#       build with the unit tests, such as build-asan after make test)
# clang-tidy takes about 7 s a file here, most of it walking Qt's and GoogleTest's headers,
# and the tests' files are more than half of the cost; the tests are compiled with the
# compiler's warnings and run under the sanitizers, so make test leaves them out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dirs=(core playlist playback form platform ui mklist fuzz)
all_dirs=("${dirs[@]}" tests bench)
if [ "${1:-}" = --everything ]; then
  dirs=("${all_dirs[@]}")
  shift
fi

echo "-- clang-format"
find "${all_dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 clang-format --dry-run -Werror

echo "-- clang-tidy"
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pattern="^$root/($(IFS='|'; echo "${dirs[*]}"))/"
declare -A seen=()
jobs=()
for build in "$@"; do
  db=$build/compile_commands.json
  [ -f "$db" ] || { echo "static-checks: no $db (build first)" >&2; exit 1; }
  # Generated files (Qt's moc and resources) live in the build folder and are left out, as
  # are the Windows sources, which a Linux build does not compile.
  while IFS= read -r file; do
    [[ $file =~ $pattern ]] || continue
    [ -n "${seen[$file]:-}" ] && continue
    seen[$file]=1
    jobs+=("$build" "$file")
  done < <(sed -n 's/^ *"file": "\(.*\)",\?$/\1/p' "$db" | sort -u)
done
echo "${#seen[@]} files, $(nproc) at a time"

started=$(date +%s)
# Each file's findings go to a log of its own, shown when clang-tidy fails on it.
status=0
printf '%s\0' "${jobs[@]}" | xargs -0 -n2 -P"$(nproc)" sh -c '
  log="$1/$(echo "$3" | tr / _).log"
  "$0" -p "$2" --quiet "$3" >"$log" 2>&1 || { grep -v "warnings\? generated\.$" "$log"; exit 1; }
' "$tidy" "$logs" 2>&1 || status=1
echo "clang-tidy took $(($(date +%s) - started)) s"
exit $status
