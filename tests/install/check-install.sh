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
list_mime=$usr/share/mime/packages/velquist-list.xml
metainfo=$usr/share/metainfo/velquist.metainfo.xml
for file in "$desktop" "$icon" "$mime" "$list_mime" "$metainfo"; do
  [ -f "$file" ] || fail "missing ${file#"$dest"}"
done

# Exactly these files: a stray header, test program or library would show up here.
expected=$(printf '%s\n' /usr/bin/velquist /usr/bin/velquist-mklist \
  /usr/share/applications/velquist.desktop /usr/share/doc/velquist/changelog.gz \
  /usr/share/doc/velquist/copyright /usr/share/icons/hicolor/scalable/apps/velquist.svg \
  /usr/share/man/man1/velquist-mklist.1.gz /usr/share/man/man1/velquist.1.gz \
  /usr/share/metainfo/velquist.metainfo.xml /usr/share/mime/packages/velquist-list.xml \
  /usr/share/mime/packages/velquist-spc.xml)
installed=$(cd "$dest" && find . ! -type d | sed 's|^\.||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:"$'\n'"$installed"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
# The menu starts the installed program and finds the installed icon by its theme name.
# It opens the lists the file manager hands it, and says that it opens the list type.
grep -qx 'Exec=velquist %F' "$desktop" || fail "the menu entry does not run velquist with its files"
grep -qx 'MimeType=application/x-velquist-list;' "$desktop" ||
  fail "the menu entry does not open the list type"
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
  xmllint --noout "$mime" "$list_mime" "$icon" || fail "not well-formed XML"
fi
# Software centres find Velquist by this description, which names what it installs.
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo file"
grep -q '<launchable type="desktop-id">velquist.desktop</launchable>' "$metainfo" ||
  fail "the metainfo file does not launch velquist.desktop"

# The shared MIME database must accept both definitions, map *.spc to audio/x-spc and *.spl
# to the list type, ahead of the system's own types that share the name.
mkdir -p "$dest/db/packages"
cp "$mime" "$list_mime" /usr/share/mime/packages/freedesktop.org.xml "$dest/db/packages/"
update-mime-database "$dest/db" || fail "update-mime-database rejects the file types"
[ -f "$dest/db/audio/x-spc.xml" ] || fail "the database has no audio/x-spc type"
grep -q ':audio/x-spc:\*\.spc' "$dest/db/globs2" || fail "*.spc is not mapped to audio/x-spc"
first_spl=$(grep ':\*\.spl$' "$dest/db/globs2" | sort -t: -k1,1nr | head -1)
[ "${first_spl#*:}" = 'application/x-velquist-list:*.spl' ] ||
  fail "*.spl is not mapped to the list type first: $first_spl"
echo "installed layout OK"
