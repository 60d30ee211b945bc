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
source scripts/private-xvfb.sh
private_xvfb_pid=""
trap '[[ -n $private_xvfb_pid ]] && kill $private_xvfb_pid' EXIT
private_xvfb 1024x768x24 || { echo "bench/run-x11.sh: Xvfb did not start" >&2; exit 1; }
display=$private_xvfb_display
DISPLAY=$display "$build/bench/x11_transition_bench" --benchmark_counters_tabular=true
