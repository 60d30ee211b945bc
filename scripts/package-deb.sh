#!/usr/bin/env bash
# Builds the Debian package dalvane_<version>_<arch>.deb into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 2
(cd build && cpack -G DEB)
