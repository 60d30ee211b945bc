#!/usr/bin/env bash
# The slide show beside the picture viewers and slide-show screen savers
# people already use, on a private Xvfb: time to the first picture, processor
# time per 60 s of show (children included) and peak memory. The programs
# run in turn, round after round, so all of them see the same machine load.
# A benchmark, not a test: it installs the peers from Debian and takes a
# while (about 30 minutes with the defaults).
#
# Usage: bench/peers.sh [--runs N] [--cpu-runs N] [--seconds S] [--sizes "WxH ..."]
#                       [--only "NAME ..."] [--build DIR] [--compare DIR]
#   --runs      launches per program and size for the first picture (7)
#   --cpu-runs  of those, how many run --seconds long for CPU and memory (2)
#   --seconds   length of those runs (60); CPU is given per 60 s whatever it is
#   --sizes     screen sizes ("1920x1080 1024x768")
#   --only      programs by name: dalvane150 dalvane300 feh-zoom feh slidescreen glslideshow
#   --compare   another build folder (another branch, say): adds its show at Speed 150
# Quick check: bench/peers.sh --runs 3 --cpu-runs 1 --seconds 15 --sizes 1024x768
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=7 cpu_runs=2 seconds=60 sizes="1920x1080 1024x768" build=build compare=""
only="dalvane150 dalvane300 feh-zoom feh slidescreen glslideshow"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2 ;;
    --cpu-runs) cpu_runs=$2 ;;
    --seconds) seconds=$2 ;;
    --sizes) sizes=$2 ;;
    --only) only=$2 ;;
    --build) build=$2 ;;
    --compare) compare=$(cd "$2" && pwd) ;;
    *) sed -n '2,19s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
  shift 2
done
(( cpu_runs <= runs )) || { echo "--cpu-runs must not exceed --runs" >&2; exit 2; }

scripts/install-deps.sh build run bench
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target dalvane show_probe dalvane_pictures >/dev/null

work=$(mktemp -d /tmp/dalvane-peers-XXXXXX)
xvfb=""
cleanup() {
  if [[ -n "$xvfb" ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The same four pictures for every program, a 5 s delay for every show.
pictures="$work/pictures"
mkdir -p "$pictures" "$work/home" "$work/run"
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

hacks=/usr/libexec/xscreensaver
# The screen is watched for a while after each start; what stands there at
# the end is the first picture. The shows change pictures after 5 s, so
# their window ends before; glslideshow fades its first picture in over 2 s
# after a slow start and keeps it for 30 s.
declare -A label command window
label[dalvane150]='`dalvane /s`, Speed 150'
command[dalvane150]="env -u WAYLAND_DISPLAY XDG_CONFIG_HOME=$work/config150 $root/$build/saver/linux/dalvane /s"
label[dalvane300]='`dalvane /s`, Speed 300'
command[dalvane300]="env -u WAYLAND_DISPLAY XDG_CONFIG_HOME=$work/config300 $root/$build/saver/linux/dalvane /s"
label[feh-zoom]='`feh -F -Z -D 5`'
command[feh-zoom]="feh -F -Z -D 5 $pictures/dalvane01.jpg $pictures/dalvane02.jpg $pictures/dalvane03.jpg $pictures/dalvane04.jpg"
label[feh]='`feh -F -D 5`'
command[feh]="feh -F -D 5 $pictures/dalvane01.jpg $pictures/dalvane02.jpg $pictures/dalvane03.jpg $pictures/dalvane04.jpg"
label[slidescreen]='XScreenSaver `slidescreen`'
command[slidescreen]="$hacks/slidescreen -root"
label[glslideshow]='XScreenSaver `glslideshow` (software GL)'
command[glslideshow]="env LIBGL_ALWAYS_SOFTWARE=1 $hacks/glslideshow -root"
if [[ -n "$compare" ]]; then
  # Where the program lies in that tree: saver/posix, or saver/x11 in trees of before the Wayland show.
  compare_program=$compare/saver/linux/dalvane
  [[ -x $compare_program ]] || compare_program=$compare/saver/x11/dalvane
  [[ -x $compare_program ]] || { echo "no dalvane program in $compare" >&2; exit 2; }
  label[compare150]="\`dalvane /s\`, Speed 150, from $compare"
  command[compare150]="env -u WAYLAND_DISPLAY XDG_CONFIG_HOME=$work/config150 $compare_program /s"
  only="$only compare150"
fi
for name in "${!command[@]}"; do window[$name]=4500; done
window[glslideshow]=9000
for name in $only; do
  [[ -n "${command[$name]:-}" ]] || { echo "unknown program: $name" >&2; exit 2; }
done

start_xvfb() {
  local display_file="$work/display"
  : >"$display_file"
  Xvfb -displayfd 9 -screen 0 "$1x24" -br -nolisten tcp 9>"$display_file" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc '0-9' <"$display_file")"
}

stop_xvfb() {
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; xvfb=""
}

# One launch: NAME ROUND -> a line "name first_picture_ms=.. cpu_s=.. peak_rss_mb=.. long=0|1"
launch() {
  local name=$1 round=$2 long=0 length=0
  if (( round <= cpu_runs )); then long=1; length=$seconds; fi
  local result
  # shellcheck disable=SC2086  # the command is a word list on purpose
  result=$(HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
           "$build/bench/show_probe" --window "${window[$name]}" --seconds "$length" -- ${command[$name]} 2>/dev/null)
  echo "$name $result long=$long"
}

# Medians, ranges and ratios against feh -F -Z, as a Markdown table.
report() {
  awk -v seconds="$seconds" -v order="$only" -v base="feh-zoom" -F'[ =]' '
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
    FNR == NR { split($0, pair, "\t"); label[pair[1]] = pair[2]; next }
    NF < 11 { next }  # the probe could not start the program
    {
      name = $1
      if ($3 != "none") first[name] = first[name] " " $3
      else missed[name]++
      if ($NF == 1) { cpu[name] = cpu[name] " " sprintf("%.2f", $5 * 60 / seconds); rss[name] = rss[name] " " $7 }
    }
    END {
      n = split(order, names, " ")
      for (i = 1; i <= n; i++) {
        k = names[i]
        mf[k] = first[k] ? median(first[k]) : 0; mc[k] = cpu[k] ? median(cpu[k]) : 0; mr[k] = rss[k] ? median(rss[k]) : 0
      }
      print "| program | first picture, ms: median (range) | ratio | CPU s per 60 s | ratio | peak RSS MB | ratio |"
      print "|---|---|---|---|---|---|---|"
      for (i = 1; i <= n; i++) {
        k = names[i]
        f = first[k] ? sprintf("%d (%s)", mf[k], range(first[k])) : "none"
        if (missed[k]) f = f sprintf(", %d without a picture", missed[k])
        printf "| %s | %s | %s | %s | %s | %s | %s |\n", label[k], f, ratio(mf[k], mf[base]),
               cpu[k] ? range(cpu[k]) : "-", ratio(mc[k], mc[base]), rss[k] ? range(rss[k]) : "-", ratio(mr[k], mr[base])
      }
    }' "$work/labels" "$1"
}

for name in $only; do printf '%s\t%s\n' "$name" "${label[$name]}"; done >"$work/labels"
for size in $sizes; do
  results="$work/results-$size"
  : >"$results"
  start_xvfb "$size"
  for round in $(seq "$runs"); do
    for name in $only; do
      launch "$name" "$round" | tee -a "$results" >&2
    done
  done
  stop_xvfb
  echo
  echo "### $size, Xvfb 24-bit; $runs launches each, $cpu_runs of ${seconds} s; ratios against feh -F -Z;" \
       "load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  report "$results"
done
