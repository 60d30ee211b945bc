#!/usr/bin/env bash
# Builds the Debian package (scripts/package-deb.sh) and checks it as Debian
# would: lintian must report no error and no warning, and every program in
# it must carry the hardening flags (hardening-check). Pedantic and info
# tags are printed for the record; those the package explains are overridden
# in packaging/debian/lintian-overrides.
# Usage: scripts/check-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build package package-check
scripts/package-deb.sh
deb=$(ls build/dalvane_*.deb)

echo "== lintian $deb"
# Root is how this machine builds; lintian only warns about it.
report=$(lintian --display-info --display-experimental --pedantic --show-overrides "$deb" 2>&1 |
         grep -v 'running with root privileges' || true)
[[ -n $report ]] && echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "lintian: errors or warnings" >&2
  exit 1
fi

echo "== hardening-check"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
status=0
while IFS= read -r program; do
  # The overrides file names what it lets pass; everything else must pass.
  # Control-flow protection cannot be had on Debian 12: its C start-up files
  # carry no IBT/SHSTK property, so no program linked there keeps one.
  skip=(--nocfprotection)
  name=${program#"$unpacked"/}
  grep -q "hardening-no-fortify-functions \[$name\]" packaging/debian/lintian-overrides && skip+=(--nofortify)
  hardening-check "${skip[@]}" "$program" | sed "s|$unpacked/||" || status=1
done < <(find "$unpacked" -type f -perm -u+x -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print | sort)
# The programs of the package's build that it does not ship: the picture
# generator and the developer tool.
for program in build/deb/resources/dalvane-resgen build/deb/tools/dalvane-tool; do
  hardening-check --nocfprotection "$program" || status=1
done
[[ $status -eq 0 ]] || { echo "hardening-check: a program lacks hardening" >&2; exit 1; }
echo "The package passes lintian and hardening-check."
