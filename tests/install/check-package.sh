#!/usr/bin/env bash
# Builds the Debian package from a build directory into a temporary folder and checks what
# it holds and what it depends on.
#   check-package.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || {
  cat "$out/cpack.log" "$out"/_CPack_Packages/*/DEB/PreinstallOutput.log >&2 2>/dev/null
  fail "cpack failed"
}
debs=("$out"/velquist_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one velquist_*.deb in $(ls "$out")"
deb=${debs[0]}

listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { print $NF }' <<<"$listing" | sort)
expected=$(printf '%s\n' ./usr/bin/velquist ./usr/share/applications/velquist.desktop \
  ./usr/share/icons/hicolor/scalable/apps/velquist.svg ./usr/share/mime/packages/velquist-spc.xml)
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"
grep -q '^-rwxr-xr-x .* ./usr/bin/velquist$' <<<"$listing" || fail "velquist is not executable"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velquist ] || fail "Package is $(field Package)"
[ "$(field Section)" = sound ] || fail "Section is $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# The names of the packages in a relationship field, without versions.
names() { field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | grep -v '^$' | sort -u; }
depends=$(names Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libglib2.0-0 libxcb1 \
  qt6-qpa-plugins libqt6svg6; do
  grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed: $(field Depends)"
done
recommends=$(names Recommends)
for wanted in shared-mime-info desktop-file-utils xdg-utils; do
  grep -qx "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: $(field Recommends)"
done
echo "Depends: $(field Depends)"
