#!/usr/bin/env bash
# The Wayland show beside the X11 show, in the same run: time to the first
# picture, processor time per 60 s of show and peak memory, at Speed 150
# with a 5 s delay, the X11 show on an Xvfb of 1920 x 1080 and the Wayland
# show on a headless sway with one output of that size, taking turns round
# after round so both see the same machine load; then the Wayland show with
# two such outputs. A benchmark, not a test (about 8 minutes with the defaults).
#
# Usage: bench/wayland.sh [--runs N] [--cpu-runs N] [--seconds S] [--build DIR]
#   --runs      launches per show for the first picture (7)
#   --cpu-runs  of those, how many run --seconds long for CPU and memory (2)
#   --seconds   length of those runs (60); CPU is given per 60 s whatever it is
# Quick look: bench/wayland.sh --runs 3 --cpu-runs 1 --seconds 20
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=7 cpu_runs=2 seconds=60 build=build
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2 ;;
    --cpu-runs) cpu_runs=$2 ;;
    --seconds) seconds=$2 ;;
    --build) build=$2 ;;
    *) sed -n '2,14s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
  shift 2
done
(( cpu_runs <= runs )) || { echo "--cpu-runs must not exceed --runs" >&2; exit 2; }

scripts/install-deps.sh build run test bench
cmake -S . -B "$build" -G Ninja -DDALVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target dalvane_under_test show_probe wayland_show_probe dalvane_pictures >/dev/null

source scripts/private-xvfb.sh
source scripts/private-sway.sh
work=$(mktemp -d /tmp/dalvane-wayland-bench-XXXXXX)
private_xvfb_pid=""
cleanup() {
  [[ -n $private_xvfb_pid ]] && kill "$private_xvfb_pid" 2>/dev/null
  private_sway_stop
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home/.config/dalvane" "$work/run"
chmod 700 "$work/run"
printf '[Config]\nDelay=5\nEffects=True\nSpeed=150\nImageDir=%s\n' "$root/$build/resources/pictures" \
  >"$work/home/.config/dalvane/Dalvane.INI"

private_xvfb 1920x1080x24 || { echo "bench/wayland.sh: Xvfb did not start" >&2; exit 1; }
private_sway 1920x1080 || { echo "bench/wayland.sh: sway did not start" >&2; exit 1; }

# The tests' copy of the program: the same show, its single-instance lock in
# a folder of this run's own, so a show the user runs meanwhile stops neither.
program=$root/$build/tests/e2e/dalvane_under_test
export DALVANE_TEST_LOCK_ROOT=$work/locks
mkdir -p "$work/locks/tmp" "$work/locks/run"
# One launch: NAME ROUND -> "name first_picture_ms=.. cpu_s=.. peak_rss_mb=.. exit=.. long=0|1"
launch() {
  local name=$1 round=$2 long=0 length=0 result
  if (( round <= cpu_runs )); then long=1; length=$seconds; fi
  if [[ $name == x11 ]]; then
    result=$(env -u WAYLAND_DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$private_xvfb_display" \
             "$build/bench/show_probe" --window 4500 --seconds "$length" -- "$program" /s 2>/dev/null)
  else
    result=$(env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY="$private_sway_socket" \
             "$build/bench/wayland_show_probe" --window 4500 --seconds "$length" -- "$program" --wayland 2>/dev/null)
  fi
  echo "$name $result long=$long"
}

results=$work/results
# One output each for the first picture and the processor time, as the X
# show has one screen; then two outputs for the memory (and the time again).
for round in $(seq "$runs"); do
  for name in x11 wayland; do launch "$name" "$round" | tee -a "$results" >&2; done
done
SWAYSOCK=$private_sway_ipc swaymsg create_output >/dev/null
SWAYSOCK=$private_sway_ipc swaymsg output HEADLESS-2 resolution 1920x1080 position 1920 0 >/dev/null
for round in $(seq "$cpu_runs"); do
  launch wayland "$round" | sed 's/^wayland /wayland2 /' | tee -a "$results" >&2
done

awk -v seconds="$seconds" -F'[ =]' '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
  NF < 11 { next }
  {
    if ($3 != "none") first[$1] = first[$1] " " $3
    if ($NF == 1) { cpu[$1] = cpu[$1] " " sprintf("%.2f", $5 * 60 / seconds); rss[$1] = rss[$1] " " $7 }
  }
  END {
    print "| show | first picture, ms (median) | CPU s per 60 s (median) | peak RSS MB (median) |"
    print "|---|---|---|---|"
    printf "| X11, Xvfb 1920 x 1080 | %s | %s | %s |\n", median(first["x11"]), median(cpu["x11"]), median(rss["x11"])
    printf "| Wayland, sway, one output of 1920 x 1080 | %s | %s | %s |\n", median(first["wayland"]),
           median(cpu["wayland"]), median(rss["wayland"])
    printf "| Wayland / X11 | %s | %s | %s |\n", ratio(median(first["wayland"]), median(first["x11"])),
           ratio(median(cpu["wayland"]), median(cpu["x11"])), ratio(median(rss["wayland"]), median(rss["x11"]))
    printf "| Wayland, sway, two outputs of 1920 x 1080 | %s | %s | %s |\n", median(first["wayland2"]),
           median(cpu["wayland2"]), median(rss["wayland2"])
  }' "$results"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
