#!/usr/bin/env bash
# The Windows stage: cross-builds the programs and tests with mingw-w64
# (scripts/windows/build.sh) and runs the tests under Wine on a private Xvfb.
# Everything lands in build/win.
# Usage: scripts/windows/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
here=scripts/windows
win=build/win
jobs=${DALVANE_JOBS:-2}

stage_start=$SECONDS
step_start=$SECONDS
step() {
  local now=$SECONDS
  [[ -n "${step_name:-}" ]] && printf '   %s took %ds\n' "$step_name" $((now - step_start))
  step_name=$1
  step_start=$now
  [[ -n "$step_name" ]] && echo "== windows: $step_name"
  return 0
}

xvfb_pid=""
cleanup() {
  # Only what this stage started: its Xvfb and its prefix's wineserver.
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  (source "$here/wine-env.sh" && [[ -d "$WINEPREFIX" ]] && wineserver -k 2>/dev/null) || true
}
trap cleanup EXIT

step "build (scripts/windows/build.sh --with-tests)"
DALVANE_JOBS=$jobs "$here/build.sh" --with-tests

step "Wine prefix"
"$here/setup-prefix.sh"

step "private Xvfb"
# -displayfd makes Xvfb pick a free display number and write it back.
display_file="$win/xvfb.display"
: >"$display_file"
Xvfb -displayfd 8 -screen 0 1024x768x24 -nolisten tcp 8>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do
  [[ -s "$display_file" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
display_number=$(tr -dc '0-9' <"$display_file")
[[ -n "$display_number" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DALVANE_WINE_DISPLAY=":$display_number"
echo "   Xvfb $DALVANE_WINE_DISPLAY (pid $xvfb_pid)"

step "Wine session"
# The first program of a session brings up Wine's services; do it once here
# rather than inside the first test's time limit.
"$here/wine-run.sh" cmd.exe /c ver >/dev/null

step "tests under Wine"
# Now and then Wine fails to start a program: status 1 before the program's
# own first line, with Wine's "failed to map the shared user data: c0000018"
# (its loader finds the fixed address of that page already taken). Listing the tests starts each test
# program once, and a failed start there would stop the whole run, so the
# listing is tried twice; a test that fails is run once more, and one that
# fails twice fails the stage.
ctest --test-dir "$win" -N >/dev/null || ctest --test-dir "$win" -N >/dev/null
ctest --test-dir "$win" --output-on-failure -j "$jobs" --repeat until-pass:2

step ""
printf '== windows stage passed in %ds\n' $((SECONDS - stage_start))
