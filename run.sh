#!/usr/bin/env bash
# Builds the saver and starts the slide show.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build run
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
echo "Built build/saver/x11/dalvane. The slide show itself arrives with the X11 front end."
