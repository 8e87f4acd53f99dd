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
expected=$(printf '%s\n' ./usr/bin/velquist ./usr/bin/velquist-mklist \
  ./usr/share/applications/velquist.desktop ./usr/share/doc/velquist/changelog.gz \
  ./usr/share/doc/velquist/copyright ./usr/share/icons/hicolor/scalable/apps/velquist.svg \
  ./usr/share/man/man1/velquist-mklist.1.gz ./usr/share/man/man1/velquist.1.gz \
  ./usr/share/metainfo/velquist.metainfo.xml ./usr/share/mime/packages/velquist-list.xml \
  ./usr/share/mime/packages/velquist-spc.xml)
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"
for program in velquist velquist-mklist; do
  grep -q "^-rwxr-xr-x .* ./usr/bin/$program\$" <<<"$listing" || fail "$program is not executable"
done

# The menu entry and the software centres' description, as the package installs them.
dpkg-deb -x "$deb" "$out/root"
desktop-file-validate "$out/root/usr/share/applications/velquist.desktop" ||
  fail "desktop-file-validate rejects the packaged menu entry"
appstreamcli validate --no-net "$out/root/usr/share/metainfo/velquist.metainfo.xml" ||
  fail "appstreamcli rejects the packaged metainfo file"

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
  qt6-qpa-plugins qt6-wayland libqt6svg6; do
  grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed: $(field Depends)"
done
recommends=$(names Recommends)
for wanted in shared-mime-info desktop-file-utils xdg-utils; do
  grep -qx "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: $(field Recommends)"
done
echo "Depends: $(field Depends)"

# Debian's own checker finds nothing to complain about: no error, no warning. (It warns
# that it runs as root in a container; that line is not about the package.)
findings=$(lintian --fail-on none "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$findings" ] || fail "lintian reports:"$'\n'"$findings"
echo "lintian: clean"
