#!/usr/bin/env bash
# Makes the private Wine prefix once (about 15 s); later runs return at once.
# Safe to call from parallel test runs: the first one builds, the others wait.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"

ready="$WINEPREFIX/.dalvane-ready"
[[ -f "$ready" ]] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[[ -f "$ready" ]] && exit 0

rm -rf "$WINEPREFIX"
echo "-- making Wine prefix $WINEPREFIX"
# wineboot needs no display for -i; DISPLAY is cleared so no window shows on
# whatever screen the caller has.
DISPLAY= "$dalvane_wine" wineboot -i >/dev/null 2>&1
wineserver -w
[[ -f "$WINEPREFIX/system.reg" ]] || { echo "wineboot did not make the prefix" >&2; exit 1; }
touch "$ready"
