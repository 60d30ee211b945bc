#!/usr/bin/env bash
# The slide show beside the picture viewers and slide-show screen savers
# people already use, and beside a floor program of our own (connect, one
# window, decode, one upload), on a private Xvfb: time to the first picture,
# processor time per 60 s of show (the program with its children, and the X
# server's share beside it) and peak memory (the program and its children).
# The programs run in turn, round after round, so all of them see the same
# machine load; each table gives the load it was measured under. A
# benchmark, not a test: it installs the peers from Debian and takes a while
# (about 30 minutes with the defaults).
#
# Every program runs as it really works: the XScreenSaver hacks with their
# picture loader on PATH (Debian keeps it in /usr/libexec/xscreensaver) and
# their picture duration set to the shows' delay; the show with a single-
# instance lock of this run's own, so a saver the user runs meanwhile
# neither stops it nor is stopped.
#
# Usage: bench/peers.sh [--runs N] [--cpu-runs N] [--seconds S] [--sizes "WxH ..."]
#                       [--only "NAME ..."] [--build DIR] [--compare DIR]
#   --runs      launches per program and size for the first picture (7)
#   --cpu-runs  of those, how many run --seconds long for CPU and memory (2)
#   --seconds   length of those runs (60); CPU is given per 60 s whatever it is
#   --sizes     screen sizes ("1920x1080 3840x2160")
#   --only      programs by name: floor dalvane150 dalvane300 feh-zoom feh slidescreen glslideshow
#   --build     the build folder to use (build), absolute or relative
#   --compare   another build folder (another branch, say): adds its show at Speed 150
# Quick check: bench/peers.sh --runs 3 --cpu-runs 1 --seconds 15 --sizes 1024x768
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

runs=7 cpu_runs=2 seconds=60 sizes="1920x1080 3840x2160" build=$root/build compare=""
only="floor dalvane150 dalvane300 feh-zoom feh slidescreen glslideshow"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2 ;;
    --cpu-runs) cpu_runs=$2 ;;
    --seconds) seconds=$2 ;;
    --sizes) sizes=$2 ;;
    --only) only=$2 ;;
    --build) build=$(realpath -m -- "$2") ;;
    --compare) compare=$(cd "$2" && pwd) ;;
    *) sed -n '2,28s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
  shift 2
done
(( cpu_runs <= runs )) || { echo "--cpu-runs must not exceed --runs" >&2; exit 2; }
cd "$root"

scripts/install-deps.sh build run bench
cmake -S . -B "$build" -G Ninja -DDALVANE_BUILD_TESTS=ON -DDALVANE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target dalvane_under_test show_probe floor_show dalvane_pictures >/dev/null

source scripts/private-xvfb.sh
work=$(mktemp -d /tmp/dalvane-peers-XXXXXX)
private_xvfb_pid=""
cleanup() {
  if [[ -n $private_xvfb_pid ]]; then kill "$private_xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The same four pictures for every program, a 5 s delay for every show.
pictures="$work/pictures"
mkdir -p "$pictures" "$work/home" "$work/run" "$work/locks/home"
chmod 700 "$work/locks/home"
chmod 700 "$work/run"
cp "$build"/resources/pictures/dalvane0[1-4].jpg "$pictures/"
for speed in 150 300; do
  mkdir -p "$work/config$speed/dalvane"
  printf '[Config]\nDelay=5\nEffects=True\nSpeed=%s\nImageDir=%s\n' "$speed" "$pictures" \
    >"$work/config$speed/dalvane/Dalvane.INI"
done
# Where the XScreenSaver hacks take their pictures from.
printf 'grabDesktopImages: False\ngrabVideoFrames: False\nchooseRandomImages: True\nimageDirectory: %s\n' \
  "$pictures" >"$work/home/.xscreensaver"

# The tests' copy of the program: the same show, whose single-instance lock
# lies where DALVANE_TEST_LOCK_ROOT says.
program=$build/tests/e2e/dalvane_under_test
show="env -u WAYLAND_DISPLAY DALVANE_TEST_LOCK_ROOT=$work/locks"
hacks=/usr/libexec/xscreensaver
hack="env PATH=$hacks:$PATH"
# The screen is watched for a while after each start; what stands there at
# the end is the first picture. The shows change pictures after 5 s, so
# their window ends before; the hacks change theirs sooner after a start
# (glslideshow fades its first picture in over about 2 s and starts the
# next fade at about 3 s; slidescreen starts sliding at about 3.5 s).
declare -A label command window
label[floor]='floor program (bench/FloorShow.cpp)'
command[floor]="$build/bench/floor_show $pictures/dalvane01.jpg"
label[dalvane150]='`dalvane /s`, Speed 150'
command[dalvane150]="$show XDG_CONFIG_HOME=$work/config150 $program /s"
label[dalvane300]='`dalvane /s`, Speed 300'
command[dalvane300]="$show XDG_CONFIG_HOME=$work/config300 $program /s"
label[feh-zoom]='`feh -F -Z -D 5`'
command[feh-zoom]="feh -F -Z -D 5 $pictures/dalvane01.jpg $pictures/dalvane02.jpg $pictures/dalvane03.jpg $pictures/dalvane04.jpg"
label[feh]='`feh -F -D 5`'
command[feh]="feh -F -D 5 $pictures/dalvane01.jpg $pictures/dalvane02.jpg $pictures/dalvane03.jpg $pictures/dalvane04.jpg"
label[slidescreen]='XScreenSaver `slidescreen -duration 5`'
command[slidescreen]="$hack $hacks/slidescreen -root -duration 5"
label[glslideshow]='XScreenSaver `glslideshow -duration 5` (software GL)'
command[glslideshow]="$hack LIBGL_ALWAYS_SOFTWARE=1 $hacks/glslideshow -root -duration 5"
if [[ -n "$compare" ]]; then
  # Its own copy under test where it has one (the private lock), else its
  # program: saver/linux, saver/posix or, before the Wayland show, saver/x11.
  compare_program=$compare/tests/e2e/dalvane_under_test
  for place in linux posix x11; do
    [[ -x $compare_program ]] || compare_program=$compare/saver/$place/dalvane
  done
  [[ -x $compare_program ]] || { echo "no dalvane program in $compare" >&2; exit 2; }
  [[ $compare_program == */dalvane_under_test ]] ||
    echo "bench/peers.sh: $compare has no dalvane_under_test; its show takes the user's own lock" >&2
  label[compare150]="\`dalvane /s\`, Speed 150, from $compare"
  command[compare150]="$show XDG_CONFIG_HOME=$work/config150 $compare_program /s"
  only="$only compare150"
fi
for name in "${!command[@]}"; do window[$name]=4500; done
window[glslideshow]=2500
window[slidescreen]=3000
for name in $only; do
  [[ -n "${command[$name]:-}" ]] || { echo "unknown program: $name" >&2; exit 2; }
done

# One launch: NAME ROUND -> "name first_picture_ms=.. cpu_s=.. ... long=0|1"
launch() {
  local name=$1 round=$2 long=0 length=0 result
  if (( round <= cpu_runs )); then long=1; length=$seconds; fi
  # shellcheck disable=SC2086  # the command is a word list on purpose
  result=$(HOME="$work/home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$private_xvfb_display" \
           "$build/bench/show_probe" --window "${window[$name]}" --seconds "$length" \
           --server-pid "$private_xvfb_pid" -- ${command[$name]} 2>/dev/null) || result=""
  echo "$name $result long=$long"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Three Markdown tables from the results: first picture against the floor,
# processor time and memory against feh -F -Z.
report() {
  awk -v seconds="$seconds" -v order="$only" -v head="$2" '
    function median(list,   n, a, i, j, t) {
      n = split(list, a, " ")
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function range(list,   n, a, i, lo, hi) {
      n = split(list, a, " "); lo = hi = a[1]
      for (i = 2; i <= n; i++) { if (a[i] + 0 < lo + 0) lo = a[i]; if (a[i] + 0 > hi + 0) hi = a[i] }
      return lo == hi ? lo : lo "-" hi
    }
    function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
    function cell(list, format) { return list ? sprintf(format " (%s)", median(list), range(list)) : "-" }
    FNR == NR { split($0, pair, "\t"); label[pair[1]] = pair[2]; next }
    {
      name = $1; delete v
      for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (!("first_picture_ms" in v)) { failed[name]++; next }  # the probe could not start it
      if (v["first_picture_ms"] != "none") first[name] = first[name] " " v["first_picture_ms"]
      else missed[name]++
      if (v["long"] == 1) {
        c = v["cpu_s"] * 60 / seconds
        s = v["server_s"] > 0 ? v["server_cpu_s"] * 60 / v["server_s"] : 0
        cpu[name] = cpu[name] " " sprintf("%.2f", c); server[name] = server[name] " " sprintf("%.2f", s)
        both[name] = both[name] " " sprintf("%.2f", c + s)
        rss[name] = rss[name] " " v["peak_rss_mb"]; own[name] = own[name] " " v["own_peak_mb"]
      }
    }
    END {
      n = split(order, names, " ")
      for (i = 1; i <= n; i++) { k = names[i]; mf[k] = first[k] ? median(first[k]) : 0
        mb[k] = both[k] ? median(both[k]) : 0; mr[k] = rss[k] ? median(rss[k]) : 0 }
      print head ": first picture, ms (median and range of all launches); ratio against the floor program"
      print ""
      print "| program | first picture, ms | ratio to floor |"
      print "|---|---|---|"
      for (i = 1; i <= n; i++) {
        k = names[i]; f = first[k] ? cell(first[k], "%g") : "none"
        if (missed[k]) f = f sprintf(", %d without a picture", missed[k])
        if (failed[k]) f = f sprintf(", %d could not start", failed[k])
        printf "| %s | %s | %s |\n", label[k], f, ratio(mf[k], mf["floor"])
      }
      print ""
      print head ": processor time, s per 60 s (median and range of the long runs); the X server from the end of the 5 s watch on; ratio of the sum against feh -F -Z"
      print ""
      print "| program | program and children | X server | sum | ratio to feh -Z |"
      print "|---|---|---|---|---|"
      for (i = 1; i <= n; i++) { k = names[i]
        printf "| %s | %s | %s | %s | %s |\n", label[k], cell(cpu[k], "%.2f"), cell(server[k], "%.2f"), cell(both[k], "%.2f"),
               ratio(mb[k], mb["feh-zoom"]) }
      print ""
      print head ": peak resident memory, MB (median and range of the long runs); ratio against feh -F -Z"
      print ""
      print "| program | program and children | program alone | ratio to feh -Z |"
      print "|---|---|---|---|"
      for (i = 1; i <= n; i++) { k = names[i]
        printf "| %s | %s | %s | %s |\n", label[k], cell(rss[k], "%.1f"), cell(own[k], "%.1f"), ratio(mr[k], mr["feh-zoom"]) }
    }' "$work/labels" "$1"
}

for name in $only; do printf '%s\t%s\n' "$name" "${label[$name]}"; done >"$work/labels"
for size in $sizes; do
  results="$work/results-$size"
  : >"$results"
  private_xvfb "${size}x24" -br || { echo "bench/peers.sh: Xvfb did not start" >&2; exit 1; }
  load_before=$(load)
  for round in $(seq "$runs"); do
    for name in $only; do
      launch "$name" "$round" | tee -a "$results" >&2
    done
  done
  kill "$private_xvfb_pid"; wait "$private_xvfb_pid" 2>/dev/null || true; private_xvfb_pid=""
  head="### $size, Xvfb 24-bit, LANG=${LANG:-unset}; $runs launches each, $cpu_runs of ${seconds} s; load average $load_before at the start, $(load) at the end"
  echo
  report "$results" "$head"
done
