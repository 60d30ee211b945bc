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
[[ $conffiles == $'/etc/pam.d/dalvane\n/etc/xdg/autostart/dalvane-idle.desktop' ]] || fail "conffiles: '$conffiles'"

# Every file the package installs, and nothing else (a test helper or a
# developer tool that slipped into an install rule shows up here).
root=$out/root
dpkg-deb -x "$deb" "$root"
expected="\
644 etc/pam.d/dalvane
644 etc/xdg/autostart/dalvane-idle.desktop
755 usr/bin/dalvane
755 usr/bin/dalvane-setup
644 usr/lib/systemd/user/dalvane-idle.service
755 usr/libexec/dalvane/dalvane-decoder
755 usr/libexec/dalvane/dalvane-idle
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
for program in bin/dalvane bin/dalvane-setup libexec/dalvane/dalvane-idle; do
  missing=$(ldd "$root/usr/$program" | grep 'not found' || true)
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
# The idle start is off until the user chooses it, and found from the installed program.
grep -qx 'Hidden=true' "$root/etc/xdg/autostart/dalvane-idle.desktop" || fail "the autostart entry is not off"
grep -qx 'ExecStart=dalvane --idle' "$root/usr/lib/systemd/user/dalvane-idle.service" ||
  fail "the user unit does not start dalvane --idle"

# One step on a Wayland desktop, with the package's own files: dalvane-setup
# /tx, run by the user of a headless sway, turns the idle start on for the
# next logins and starts it now, the installed program finding it in
# libexec. Both run as nobody, sway's user, whose home is nowhere: no lock
# or setting of this machine's user is touched.
source "$(dirname "$0")/../../../../scripts/private-sway.sh"
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
if "${as_nobody[@]}" true 2>/dev/null && private_sway 640x480; then
  idle=""
  trap 'private_sway_stop; [[ -n $idle ]] && kill "$idle"; rm -rf "$out"' EXIT
  chmod 755 "$out"
  mkdir "$out/home"
  chown 65534:65534 "$out/home"
  "${as_nobody[@]}" env -i PATH=/usr/bin:/bin HOME="$out/home" WAYLAND_DISPLAY="$private_sway_socket" \
    "$root/usr/bin/dalvane-setup" /tx
  entry=$out/home/.config/autostart/dalvane-idle.desktop
  grep -qx "Exec=$root/usr/bin/dalvane --idle" "$entry" || fail "no idle start entry at login: $(cat "$entry" 2>&1)"
  for _ in $(seq 50); do
    for pid in $(pgrep -u 65534 -x dalvane-idle || true); do
      [[ $(tr '\0' ' ' <"/proc/$pid/cmdline") == "dalvane-idle $root/usr/bin/dalvane --idle " ]] && idle=$pid
    done
    [[ -n $idle ]] && break
    sleep 0.1
  done
  [[ -n $idle ]] || fail "dalvane-setup /tx started no idle start"
  [[ $(readlink "/proc/$idle/exe") == "$root/usr/libexec/dalvane/dalvane-idle" ]] ||
    fail "the idle start runs from $(readlink "/proc/$idle/exe")"
  echo "dalvane-setup /tx on sway: the idle start runs ($root/usr/libexec/dalvane/dalvane-idle)"
else
  echo "(no setpriv or no sway here: the package's idle start was not run)"
fi
echo "package ok: $(basename "$deb")"
