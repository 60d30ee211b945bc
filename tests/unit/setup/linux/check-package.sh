#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks what it holds: its
# control fields, the exact list of files it installs (unpacked into a
# temporary root), their modes, and that the programs find every library.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
debs=("$out"/dalvane_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "no package was built"

dpkg-deb -I "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libx11-6 libfltk1.3 libjpeg62-turbo libpam0g; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == dalvane ]] || fail "wrong package name"

conffiles=$(cd "$out" && dpkg-deb -e "$deb" control && cat control/conffiles)
[[ $conffiles == /etc/pam.d/dalvane ]] || fail "conffiles: '$conffiles'"

# Every file the package installs, and nothing else (a test helper or a
# developer tool that slipped into an install rule shows up here).
root=$out/root
dpkg-deb -x "$deb" "$root"
expected="\
644 etc/pam.d/dalvane
755 usr/bin/dalvane
755 usr/bin/dalvane-setup
644 usr/share/applications/dalvane-settings.desktop
644 usr/share/applications/screensavers/dalvane.desktop
644 usr/share/dalvane/pictures/OrderForm.rtf
644 usr/share/dalvane/pictures/Readme.doc
644 usr/share/dalvane/pictures/dalvane01.jpg
644 usr/share/dalvane/pictures/dalvane02.jpg
644 usr/share/dalvane/pictures/dalvane03.jpg
644 usr/share/dalvane/pictures/dalvane04.jpg
644 usr/share/doc/dalvane/changelog.gz
644 usr/share/doc/dalvane/copyright
644 usr/share/lintian/overrides/dalvane
644 usr/share/man/man6/dalvane-setup.6.gz
644 usr/share/man/man6/dalvane.6.gz
644 usr/share/metainfo/org.example.dalvane.metainfo.xml
644 usr/share/pixmaps/dalvane.xpm
644 usr/share/xscreensaver/config/dalvane.xml"
actual=$(cd "$root" && find . ! -type d -printf '%m %P\n' | LC_ALL=C sort -k2)
[[ $actual == "$expected" ]] || fail "files of the package:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"

# The show accepts a list picture between 40000 and 200000 bytes.
for picture in "$root"/usr/share/dalvane/pictures/dalvane0?.jpg; do
  size=$(stat -c %s "$picture")
  (( size >= 40000 && size <= 200000 )) || fail "$(basename "$picture") is $size bytes"
done
for program in dalvane dalvane-setup; do
  missing=$(ldd "$root/usr/bin/$program" | grep 'not found' || true)
  [[ -z $missing ]] || fail "$program lacks libraries: $missing"
done

# The menu entry and the software centres' description, as their own tools check them.
desktop-file-validate "$root/usr/share/applications/dalvane-settings.desktop" || fail "menu entry"
grep -qx 'Exec=dalvane /c' "$root/usr/share/applications/dalvane-settings.desktop" || fail "menu entry runs no dialog"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.example.dalvane.metainfo.xml" ||
  fail "AppStream metainfo"
# Recommends names the folder chooser Browse... opens.
[[ $(dpkg-deb -f "$deb" Recommends) == *"libgtk2.0-0 | libgtk-3-0"* ]] || fail "Recommends lacks the folder chooser"

pam=$(cat "$root/etc/pam.d/dalvane")
grep -qx '@include common-auth' <<<"$pam" || fail "pam file lacks common-auth"
grep -qx '@include common-account' <<<"$pam" || fail "pam file lacks common-account"
echo "package ok: $(basename "$deb")"
