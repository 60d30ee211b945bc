#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 and makes their installer,
# build/win/dist/DalvaneLite-<version>-setup.exe, without the tests.
# Usage: scripts/windows/build.sh [--with-tests]
#   --with-tests  builds the tests as well (scripts/windows/test.sh runs them)
# DALVANE_JOBS sets the number of parallel build jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
win=build/win
jobs=${DALVANE_JOBS:-$(nproc)}

tests=OFF
case "${1:-}" in
  "") ;;
  --with-tests) tests=ON ;;
  *) echo "usage: scripts/windows/build.sh [--with-tests]" >&2; exit 2 ;;
esac

if [[ $tests == ON ]]; then
  scripts/install-deps.sh windows
else
  scripts/install-deps.sh windows-build
fi

echo "== windows: libjpeg-turbo for mingw"
DALVANE_JOBS=$jobs scripts/windows/build-libjpeg.sh "$win/libjpeg"

echo "== windows: configure"
jpeg="$root/$win/libjpeg"
# Both options are stated each time: the tree remembers the last run's.
cmake -S . -B "$win" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DDALVANE_BUILD_TESTS=$tests -DDALVANE_BUILD_BENCH=OFF \
  -DJPEG_INCLUDE_DIR="$jpeg/include" \
  -DJPEG_LIBRARY="$jpeg/lib/libjpeg.a" >/dev/null

echo "== windows: build"
cmake --build "$win" -j "$jobs"

installer=$(ls "$win"/dist/DalvaneLite-*-setup.exe)
echo "Installer: $installer"
