# Sourced by the Wine window tests: a private Xvfb, one Windows program under
# Wine on it, screenshots and key input. Everything started here is ended by
# the EXIT trap. The tests that use it run one at a time (RUN_SERIAL), since
# they end the prefix's Wine session so the next test starts on a fresh one.
set -euo pipefail
wine_gui_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
wine_gui_tmp=$(mktemp -d)
wine_gui_xvfb=""
wine_gui_program=""
export DISPLAY=""

# Ends the prefix's Wine session, so the next program brings up Wine's
# desktop on the display it is given rather than on an older one.
wine_gui_end_session() {
  (source "$wine_gui_repo/scripts/windows/wine-env.sh" && wineserver -k 2>/dev/null && wineserver -w) ||
    true
}

wine_gui_cleanup() {
  [[ -n "$wine_gui_program" ]] && kill "$wine_gui_program" 2>/dev/null || true
  wine_gui_end_session
  if [[ -n "$wine_gui_xvfb" ]]; then
    kill "$wine_gui_xvfb" 2>/dev/null || true
    wait "$wine_gui_xvfb" 2>/dev/null || true
  fi
  rm -rf "$wine_gui_tmp"
}
trap wine_gui_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -s "$wine_gui_tmp/program.out" ]]; then
    echo "--- program output:" >&2
    cat "$wine_gui_tmp/program.out" >&2
  fi
  exit 1
}

# wine_gui_start_display WIDTHxHEIGHTxDEPTH
wine_gui_start_display() {
  : >"$wine_gui_tmp/display"
  Xvfb -displayfd 8 -screen 0 "$1" -nolisten tcp 8>"$wine_gui_tmp/display" 2>/dev/null &
  wine_gui_xvfb=$!
  local i
  for i in $(seq 100); do
    [[ -s "$wine_gui_tmp/display" ]] && break
    kill -0 "$wine_gui_xvfb" 2>/dev/null || break
    sleep 0.1
  done
  [[ -s "$wine_gui_tmp/display" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(tr -dc '0-9' <"$wine_gui_tmp/display")"
  export DALVANE_WINE_DISPLAY="$DISPLAY"
}

# wine_gui_launch PROGRAM [ARGS...]: runs it in the background, in a new
# session on this display; output is kept.
wine_gui_launch() {
  wine_gui_end_session
  wine_gui_launch_again "$@"
}

# wine_gui_launch_again PROGRAM [ARGS...]: the same in the running session,
# for a test's second program on the display of its first.
wine_gui_launch_again() {
  "$wine_gui_repo/scripts/windows/wine-run.sh" "$@" >"$wine_gui_tmp/program.out" 2>&1 &
  wine_gui_program=$!
}

# wine_gui_output: what the program has printed so far.
wine_gui_output() { tr -d '\r' <"$wine_gui_tmp/program.out"; }

# wine_gui_wait_window TITLE [SECONDS]: waits until a window of that exact
# title is mapped on the display.
wine_gui_wait_window() {
  local deadline=$((SECONDS + ${2:-40}))
  while ((SECONDS < deadline)); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    kill -0 "$wine_gui_program" 2>/dev/null || fail "program ended before '$1' showed"
    sleep 0.2
  done
  fail "no window '$1' within ${2:-40}s"
}

# wine_gui_pixels X,Y...: the colours at those points of one screenshot,
# one "R,G,B" line each.
wine_gui_pixels() {
  import -window root "$wine_gui_tmp/shot.png" 2>/dev/null
  local format="" point x y
  for point in "$@"; do
    x=${point%,*} y=${point#*,}
    format+="%[fx:int(255*p{$x,$y}.r)],%[fx:int(255*p{$x,$y}.g)],%[fx:int(255*p{$x,$y}.b)]\n"
  done
  convert "$wine_gui_tmp/shot.png" -format "$format" info:
}

# wine_gui_pixel X Y: the colour of the screen at X,Y as "R,G,B".
wine_gui_pixel() { wine_gui_pixels "$1,$2"; }

# wine_gui_wait_pixel X Y R,G,B [SECONDS]: waits for the screen to show it.
wine_gui_wait_pixel() {
  local deadline=$((SECONDS + ${4:-10})) got=""
  while ((SECONDS < deadline)); do
    got=$(wine_gui_pixel "$1" "$2")
    [[ "$got" == "$3" ]] && return 0
    sleep 0.2
  done
  fail "pixel $1,$2 is $got, wanted $3"
}

# wine_gui_colour_near R,G,B R,G,B TOLERANCE: whether the two colours are
# within TOLERANCE in every channel (a JPEG's colours come back within a few
# steps of what went in).
wine_gui_colour_near() {
  local -a got want
  local i
  IFS=, read -r -a got <<<"$1"
  IFS=, read -r -a want <<<"$2"
  for i in 0 1 2; do (( got[i] - want[i] <= $3 && want[i] - got[i] <= $3 )) || return 1; done
}

# wine_gui_wait_pixel_near X Y R,G,B TOLERANCE [SECONDS]: waits for the
# screen to show about that colour.
wine_gui_wait_pixel_near() {
  local deadline=$((SECONDS + ${5:-20})) got=""
  while ((SECONDS < deadline)); do
    got=$(wine_gui_pixel "$1" "$2")
    wine_gui_colour_near "$got" "$3" "$4" && return 0
    sleep 0.3
  done
  fail "pixel $1,$2 is $got, wanted about $3"
}

# wine_gui_wait_exit [SECONDS]: waits for the program and puts its exit code
# in wine_gui_exit_code. Not for $(...): only this shell can reap the program.
wine_gui_exit_code=""
wine_gui_wait_exit() {
  local deadline=$((SECONDS + ${1:-10}))
  while ((SECONDS < deadline)); do
    if ! kill -0 "$wine_gui_program" 2>/dev/null; then
      local code=0
      wait "$wine_gui_program" || code=$?
      wine_gui_program=""
      wine_gui_exit_code=$code
      return 0
    fi
    sleep 0.1
  done
  fail "program still running after ${1:-10}s"
}
