#!/usr/bin/env bash
# Builds and runs every test: a normal build and an ASan+UBSan build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build run test package

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
}

echo "== normal build"
# Stated, not left to the cache: a tree configured by hand without them
# would otherwise pass with nothing tested.
run_suite build -DDALVANE_BUILD_TESTS=ON -DDALVANE_BUILD_BENCH=ON
echo "== sanitizer build (ASan+UBSan)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/asan -DDALVANE_SANITIZE=ON -DDALVANE_BUILD_TESTS=ON -DDALVANE_BUILD_BENCH=OFF
echo "== fuzz smoke (libFuzzer, about 20 s a target)"
if command -v clang++ >/dev/null; then
  scripts/fuzz.sh 20
else
  echo "clang++ not found: fuzz smoke left out"
fi
echo "== Debian package (lintian, hardening-check)"
scripts/check-deb.sh
echo "== Windows build under Wine (set DALVANE_SKIP_WINDOWS=1 to leave it out)"
if [[ "${DALVANE_SKIP_WINDOWS:-0}" != 1 ]]; then
  scripts/windows/test.sh
fi
echo "All tests passed."
