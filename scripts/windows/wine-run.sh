#!/usr/bin/env bash
# Runs one Windows program under the private Wine prefix; ctest uses this as
# the cross-compiling emulator. The program's exit code is passed through.
# Usage: scripts/windows/wine-run.sh program.exe [arguments...]
set -euo pipefail
here=$(dirname "$0")
source "$here/wine-env.sh"
"$here/setup-prefix.sh"
# A display given by the test stage wins over the caller's own one.
[[ -n "${DALVANE_WINE_DISPLAY:-}" ]] && export DISPLAY="$DALVANE_WINE_DISPLAY"

# Is the prefix's wineserver up? Its socket lives in a folder whose name the
# prefix records; when that cannot be read we take the session as down.
session_up() {
  local tag
  tag=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 1
  [[ -S $(printf '/tmp/%s/server-%x-%x/socket' "$tag" \
           "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")") ]]
}

# The first program of a Wine session starts its background services, which
# inherit that program's stdout and stderr and keep them open as long as the
# session lives: a test runner reading them would wait for it. So a session
# is brought up here with its output detached, then the program runs in it.
# The server stays 10 s after the last program, enough to bridge two tests.
# The lock's descriptor is kept from the session: the lock lasts as long as
# any process holds it open, and a waiting run would wait for the session
# to end.
if ! session_up; then
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if ! session_up; then
    wineserver -p10 </dev/null >/dev/null 2>&1 9>&- || true
    "$dalvane_wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
  exec 9>&-
fi
exec "$dalvane_wine" "$@"
