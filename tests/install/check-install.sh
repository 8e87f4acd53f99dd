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

for program in velquist velquist-mklist; do
  [ -f "$usr/bin/$program" ] && [ -x "$usr/bin/$program" ] || fail "bin/$program is not an executable"
done
desktop=$usr/share/applications/velquist.desktop
icon=$usr/share/icons/hicolor/scalable/apps/velquist.svg
mime=$usr/share/mime/packages/velquist-spc.xml
for file in "$desktop" "$icon" "$mime"; do
  [ -f "$file" ] || fail "missing ${file#"$dest"}"
done

# Exactly these files: a stray header, test program or library would show up here.
expected=$(printf '%s\n' /usr/bin/velquist /usr/bin/velquist-mklist \
  /usr/share/applications/velquist.desktop /usr/share/doc/velquist/changelog.gz \
  /usr/share/doc/velquist/copyright /usr/share/icons/hicolor/scalable/apps/velquist.svg \
  /usr/share/man/man1/velquist-mklist.1.gz /usr/share/man/man1/velquist.1.gz \
  /usr/share/mime/packages/velquist-spc.xml)
installed=$(cd "$dest" && find . ! -type d | sed 's|^\.||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:"$'\n'"$installed"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
# The menu starts the installed program and finds the installed icon by its theme name.
grep -qx 'Exec=velquist' "$desktop" || fail "the menu entry does not run velquist"
grep -qx 'Icon=velquist' "$desktop" || fail "the menu entry's icon is not velquist"

# The manual pages are well-formed for man, whose warnings would show what it cannot read.
for page in velquist velquist-mklist; do
  warnings=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page.1:"$'\n'"$warnings"
done
# The copyright file is in Debian's machine-readable format and names the MIT licence.
copyright=$usr/share/doc/velquist/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^License: Expat$' "$copyright" && grep -q 'MIT licence' "$copyright" ||
  fail "the copyright file does not name the MIT licence"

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
