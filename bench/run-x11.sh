#!/usr/bin/env bash
# Runs the X11 benchmarks on a private Xvfb: bench/run-x11.sh [build folder]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target x11_transition_bench >/dev/null
for number in $(seq 400 440); do
  [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
  display=":$number"; break
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display "$build/bench/x11_transition_bench" --benchmark_counters_tabular=true
