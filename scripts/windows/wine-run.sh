#!/usr/bin/env bash
# Runs one Windows program under the private Wine prefix; ctest uses this as
# the cross-compiling emulator. The program's exit code is passed through.
# Usage: scripts/windows/wine-run.sh program.exe [arguments...]
set -euo pipefail
here=$(dirname "$0")
source "$here/wine-env.sh"
"$here/setup-prefix.sh"
# Start the prefix's wineserver detached from our output: one that wine starts
# on demand inherits this process's stdout, and a test runner reading it would
# then wait for the server to linger out. A second start is a quiet no-op.
wineserver -p 10 </dev/null >/dev/null 2>&1 || true
# A display given by the test stage wins over the caller's own one.
[[ -n "${DALVANE_WINE_DISPLAY:-}" ]] && export DISPLAY="$DALVANE_WINE_DISPLAY"
exec "$dalvane_wine" "$@"
