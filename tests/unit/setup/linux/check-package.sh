#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks what it holds.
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

info=$(dpkg-deb -I "$deb")
echo "$info"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libx11-6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == dalvane ]] || fail "wrong package name"

conffiles=$(cd "$out" && dpkg-deb -e "$deb" control && cat control/conffiles)
[[ $conffiles == /etc/pam.d/dalvane ]] || fail "conffiles: '$conffiles'"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/dalvane-setup ./etc/pam.d/dalvane \
            ./usr/share/xscreensaver/config/dalvane.xml \
            ./usr/share/applications/screensavers/dalvane.desktop \
            ./usr/share/man/man6/dalvane.6.gz ./usr/share/man/man6/dalvane-setup.6.gz; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done

pam=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./etc/pam.d/dalvane)
grep -qx '@include common-auth' <<<"$pam" || fail "pam file lacks common-auth"
grep -qx '@include common-account' <<<"$pam" || fail "pam file lacks common-account"
echo "package ok: $(basename "$deb")"
