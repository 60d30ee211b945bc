#!/usr/bin/env bash
# Runs the X11 benchmark on a private Xvfb: bench/run-x11.sh [build folder]
# The folder defaults to build/, the tree ./test.sh makes; when it has not
# been configured yet, it is configured here the same way.
set -euo pipefail
build=$(realpath -m "${1:-$(dirname "$0")/../build}")
cd "$(dirname "$0")/.."
scripts/install-deps.sh build run test
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -G Ninja -DDALVANE_BUILD_TESTS=ON -DDALVANE_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target x11_transition_bench ||
  { echo "bench/run-x11.sh: no benchmarks in $build (configure it with -DDALVANE_BUILD_BENCH=ON)" >&2; exit 1; }
display=""
for number in $(seq 400 440); do
  [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
  display=":$number"; break
done
[[ -n $display ]] || { echo "bench/run-x11.sh: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display "$build/bench/x11_transition_bench" --benchmark_counters_tabular=true
