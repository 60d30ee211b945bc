#!/usr/bin/env bash
# The real program answers --help and --version without any display, and an
# unknown double-dash option with the usage on stderr and status 2; a first
# argument that names no mode still ends quietly with 0 on a display.
# Usage: program-questions-test.sh DALVANE
set -uo pipefail
saver=$1
source "$(dirname "$0")/../../scripts/private-xvfb.sh"
work=$(mktemp -d /tmp/dalvane-questions.XXXXXX)
private_xvfb_pid=""
cleanup() { [[ -n $private_xvfb_pid ]] && kill "$private_xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME EXPECTED_STATUS ARGUMENTS...: stdout in $work/NAME.out, stderr in $work/NAME.err.
run() {
  local name=$1 expected=$2; shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" XDG_RUNTIME_DIR="$work" "$@" \
      >"$work/$name.out" 2>"$work/$name.err"
  local status=$?
  [[ $status -eq $expected ]] || fail "$name: status $status, not $expected ($(head -c 200 "$work/$name.err"))"
}

run help 0 "$saver" --help
grep -q '^Usage: dalvane' "$work/help.out" || fail "help: no usage on stdout"
[[ -s "$work/help.err" ]] && fail "help: stderr not empty: $(cat "$work/help.err")"

run version 0 "$saver" --version
grep -qx 'dalvane (Dalvane Lite) [0-9.]*' "$work/version.out" || fail "version: $(cat "$work/version.out")"

run unknown 2 "$saver" --frobnicate
[[ -s "$work/unknown.out" ]] && fail "unknown: stdout not empty"
head -n 1 "$work/unknown.err" | grep -qx "dalvane: unknown option '--frobnicate'" || fail "unknown: $(head -n 1 "$work/unknown.err")"
grep -q '^Usage: dalvane' "$work/unknown.err" || fail "unknown: no usage on stderr"

private_xvfb 640x480x24 || { echo "Xvfb did not start"; exit 1; }
DISPLAY=$private_xvfb_display HOME="$work" XDG_RUNTIME_DIR="$work" timeout 20 "$saver" /x \
    >"$work/quiet.out" 2>"$work/quiet.err"
status=$?
[[ $status -eq 0 ]] || fail "/x: status $status"
[[ -s "$work/quiet.out" || -s "$work/quiet.err" ]] && fail "/x printed: $(cat "$work/quiet.out" "$work/quiet.err")"

[[ $failures -eq 0 ]] && echo "all answers as expected"
exit $((failures > 0))
