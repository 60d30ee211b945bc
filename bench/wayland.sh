#!/usr/bin/env bash
# The Wayland show beside the X11 show and beside swayimg (a Wayland picture
# viewer in its slide-show mode), in the same run: time to the first
# picture, processor time per 60 s of show with the display server's share
# beside it (Xvfb for the X11 show, sway for the others), and peak memory,
# at Speed 150 with a 5 s delay. The X11 show runs on an Xvfb of the size,
# the others on a headless sway with one output of that size, and the
# Wayland show also on a second sway with two; all of them take turns, round
# after round, so they see the same machine load; each table gives the load
# it was measured under. The Wayland first picture is corrected for the compositor's frame
# (see bench/ProbeRun.h). A benchmark, not a test (about 10 minutes a size
# with the defaults).
#
# Usage: bench/wayland.sh [--runs N] [--cpu-runs N] [--seconds S] [--sizes "WxH ..."] [--build DIR]
#   --runs      launches per show for the first picture (7)
#   --cpu-runs  of those, how many run --seconds long for CPU and memory (2)
#   --seconds   length of those runs (60); CPU is given per 60 s whatever it is
#   --sizes     output sizes ("1920x1080 3840x2160")
#   --build     the build folder to use (build), absolute or relative
# Quick look: bench/wayland.sh --runs 3 --cpu-runs 1 --seconds 20 --sizes 1920x1080
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

runs=7 cpu_runs=2 seconds=60 sizes="1920x1080 3840x2160" build=$root/build
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2 ;;
    --cpu-runs) cpu_runs=$2 ;;
    --seconds) seconds=$2 ;;
    --sizes) sizes=$2 ;;
    --build) build=$(realpath -m -- "$2") ;;
    *) sed -n '2,20s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
  shift 2
done
(( cpu_runs <= runs )) || { echo "--cpu-runs must not exceed --runs" >&2; exit 2; }
cd "$root"

scripts/install-deps.sh build run test bench
cmake -S . -B "$build" -G Ninja -DDALVANE_BUILD_TESTS=ON -DDALVANE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target dalvane_under_test show_probe wayland_show_probe dalvane_pictures >/dev/null

source scripts/private-xvfb.sh
source scripts/private-sway.sh
work=$(mktemp -d /tmp/dalvane-wayland-bench-XXXXXX)
private_xvfb_pid=""
# Two compositors, one output and two: sway 1.7 keeps a disabled headless
# output on offer to its clients, so one compositor cannot be both.
declare -A one two
use_sway() {
  local -n chosen=$1
  private_sway_pid=${chosen[pid]:-} private_sway_socket=${chosen[socket]:-}
  private_sway_ipc=${chosen[ipc]:-} private_sway_folder=${chosen[folder]:-}
}
start_sway() {
  local -n chosen=$1
  private_sway "$2" || return 1
  chosen=([pid]=$private_sway_pid [socket]=$private_sway_socket [ipc]=$private_sway_ipc [folder]=$private_sway_folder)
}
stop_sways() {
  use_sway one; private_sway_stop; one=()
  use_sway two; private_sway_stop; two=()
}
cleanup() {
  [[ -n $private_xvfb_pid ]] && kill "$private_xvfb_pid" 2>/dev/null
  stop_sways
  rm -rf "$work"
}
trap cleanup EXIT

pictures=$work/pictures
mkdir -p "$pictures" "$work/home/.config/dalvane" "$work/home/.config/swayimg" "$work/run"
chmod 700 "$work/run"
cp "$build"/resources/pictures/dalvane0[1-4].jpg "$pictures/"
printf '[Config]\nDelay=5\nEffects=True\nSpeed=150\nImageDir=%s\n' "$pictures" \
  >"$work/home/.config/dalvane/Dalvane.INI"
# The viewer fills the screen with each picture for as long as the shows do.
printf 'slideshow = 5\nscale = fit\nfullscreen = yes\nwindow = #000000\n' >"$work/home/.config/swayimg/config"

# The tests' copy of the program: the same show, its single-instance lock in
# a folder of this run's own, so a show the user runs meanwhile stops neither.
program=$build/tests/e2e/dalvane_under_test
export DALVANE_TEST_LOCK_ROOT=$work/locks
mkdir -p "$work/locks/home"
chmod 700 "$work/locks/home"

# One launch: NAME ROUND -> "name first_picture_ms=.. cpu_s=.. ... long=0|1"
launch() {
  local name=$1 round=$2 long=0 length=0 result
  if (( round <= cpu_runs )); then long=1; length=$seconds; fi
  case $name in
    x11)
      result=$(env -u WAYLAND_DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$private_xvfb_display" \
               "$build/bench/show_probe" --window 4500 --seconds "$length" --server-pid "$private_xvfb_pid" \
               -- "$program" /s 2>/dev/null) || result="" ;;
    wayland|wayland2)
      if [[ $name == wayland2 ]]; then use_sway two; else use_sway one; fi
      result=$(env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY="$private_sway_socket" \
               "$build/bench/wayland_show_probe" --window 4500 --seconds "$length" --server-pid "$private_sway_pid" \
               -- "$program" --wayland 2>/dev/null) || result="" ;;
    swayimg)
      use_sway one
      result=$(env -u DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
               WAYLAND_DISPLAY="$private_sway_socket" \
               "$build/bench/wayland_show_probe" --window 4500 --seconds "$length" --server-pid "$private_sway_pid" \
               -- swayimg -f -l -s fit "$pictures"/dalvane0[1-4].jpg 2>/dev/null) || result="" ;;
  esac
  echo "$name $result long=$long"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

report() {
  awk -v seconds="$seconds" -v head="$2" '
    function median(list,   n, a, i, j, t) {
      n = split(list, a, " ")
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function m(list) { return list ? median(list) : "-" }
    function ratio(a, b) { return a != "-" && b != "-" && b > 0 ? sprintf("%.2f", a / b) : "-" }
    {
      name = $1; delete v
      for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (!("first_picture_ms" in v)) { failed[name]++; next }
      if (v["first_picture_ms"] != "none") { first[name] = first[name] " " v["first_picture_ms"]
                                             frame[name] = frame[name] " " v["first_frame_ms"] }
      if (v["long"] == 1) {
        c = v["cpu_s"] * 60 / seconds
        s = v["server_s"] > 0 ? v["server_cpu_s"] * 60 / v["server_s"] : 0
        cpu[name] = cpu[name] " " c; server[name] = server[name] " " s; both[name] = both[name] " " (c + s)
        rss[name] = rss[name] " " v["peak_rss_mb"]
      }
    }
    END {
      label["x11"] = "X11 show, Xvfb"; label["wayland"] = "Wayland show, sway, one output"
      label["wayland2"] = "Wayland show, sway, two outputs"; label["swayimg"] = "swayimg -f -l -s fit, 5 s a picture, one output"
      print head
      print ""
      print "| program | first picture, ms | its frame, ms | CPU s per 60 s | display server s per 60 s | sum | ratio of the sum to swayimg | peak RSS MB | ratio to swayimg |"
      print "|---|---|---|---|---|---|---|---|---|"
      n = split("x11 wayland wayland2 swayimg", names, " ")
      for (i = 1; i <= n; i++) {
        k = names[i]
        f = m(first[k]); if (failed[k]) f = f sprintf(" (%d could not start)", failed[k])
        printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", label[k], f, m(frame[k]),
               m(cpu[k]) == "-" ? "-" : sprintf("%.2f", m(cpu[k])), m(server[k]) == "-" ? "-" : sprintf("%.2f", m(server[k])),
               m(both[k]) == "-" ? "-" : sprintf("%.2f", m(both[k])), ratio(m(both[k]), m(both["swayimg"])),
               m(rss[k]), ratio(m(rss[k]), m(rss["swayimg"]))
      }
    }' "$1"
}

for size in $sizes; do
  private_xvfb "${size}x24" || { echo "bench/wayland.sh: Xvfb did not start" >&2; exit 1; }
  start_sway one "$size" && start_sway two "$size" || { echo "bench/wayland.sh: sway did not start" >&2; exit 1; }
  SWAYSOCK=${two[ipc]} swaymsg create_output >/dev/null
  SWAYSOCK=${two[ipc]} swaymsg output HEADLESS-2 resolution "$size" position "${size%x*}" 0 >/dev/null
  results=$work/results-$size
  : >"$results"
  load_before=$(load)
  for round in $(seq "$runs"); do
    for name in x11 wayland wayland2 swayimg; do
      launch "$name" "$round" | tee -a "$results" >&2
    done
  done
  head="### $size, LANG=${LANG:-unset}; $runs launches each, $cpu_runs of ${seconds} s (medians); load average $load_before at the start, $(load) at the end"
  kill "$private_xvfb_pid"; wait "$private_xvfb_pid" 2>/dev/null || true; private_xvfb_pid=""
  stop_sways
  echo
  report "$results" "$head"
done
