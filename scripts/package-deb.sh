#!/usr/bin/env bash
# Builds the Debian package dalvane_<version>_<arch>.deb into build/, from a
# build tree of its own (build/deb) without the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build package
tree=build/deb
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDALVANE_BUILD_TESTS=OFF -DDALVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$tree" -j "$(nproc)"
rm -f build/dalvane_*.deb "$tree"/dalvane_*.deb
(cd "$tree" && cpack -G DEB)
mv "$tree"/dalvane_*.deb build/
echo "Package: $(ls build/dalvane_*.deb)"
