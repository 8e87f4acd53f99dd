#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR and checks that every file lands where the
# freedesktop specifications look for it, that nothing else is installed, and that the
# desktop's own tools accept the menu entry and the file type.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
usr=$dest/usr

[ -f "$usr/bin/velquist" ] && [ -x "$usr/bin/velquist" ] || fail "bin/velquist is not an executable"
desktop=$usr/share/applications/velquist.desktop
icon=$usr/share/icons/hicolor/scalable/apps/velquist.svg
mime=$usr/share/mime/packages/velquist-spc.xml
for file in "$desktop" "$icon" "$mime"; do
  [ -f "$file" ] || fail "missing ${file#"$dest"}"
done

# Exactly these files: a stray header, test program or library would show up here.
expected=$(printf '%s\n' /usr/bin/velquist /usr/share/applications/velquist.desktop \
  /usr/share/icons/hicolor/scalable/apps/velquist.svg /usr/share/mime/packages/velquist-spc.xml)
installed=$(cd "$dest" && find . ! -type d | sed 's|^\.||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:"$'\n'"$installed"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
# The menu starts the installed program and finds the installed icon by its theme name.
grep -qx 'Exec=velquist' "$desktop" || fail "the menu entry does not run velquist"
grep -qx 'Icon=velquist' "$desktop" || fail "the menu entry's icon is not velquist"

if command -v xmllint >/dev/null; then
  xmllint --noout "$mime" "$icon" || fail "not well-formed XML"
fi

# The shared MIME database must accept the definition and map *.spc to audio/x-spc.
mkdir -p "$dest/db/packages"
cp "$mime" "$dest/db/packages/"
update-mime-database "$dest/db" || fail "update-mime-database rejects velquist-spc.xml"
[ -f "$dest/db/audio/x-spc.xml" ] || fail "the database has no audio/x-spc type"
grep -q ':audio/x-spc:\*\.spc' "$dest/db/globs2" || fail "*.spc is not mapped to audio/x-spc"
echo "installed layout OK"
