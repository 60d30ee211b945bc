#!/usr/bin/env bash
# Builds the saver and starts the slide show: on $DISPLAY when there is one
# (on a Wayland desktop with layer shell, the Wayland show), else on a
# private Xvfb, saving screenshots into out/.
# The show has a build tree of its own without the tests and benchmarks, so
# it needs none of their packages and leaves build/ to ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build run
tree=build/run
cmake -S . -B "$tree" -G Ninja -DDALVANE_BUILD_TESTS=OFF -DDALVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$tree" -j "$(nproc)" --target dalvane
saver=$tree/saver/linux/dalvane

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting the slide show on $DISPLAY: any key, click or mouse move ends it."
  exec "$saver" /s
fi

# No display: run the show headless for a few pictures and keep screenshots.
mkdir -p out
source scripts/private-xvfb.sh
home=$(mktemp -d)
private_xvfb_pid=""
cleanup() { [[ -n $private_xvfb_pid ]] && kill "$private_xvfb_pid" 2>/dev/null; rm -rf "$home"; }
trap cleanup EXIT
private_xvfb 1024x768x24 || { echo "Xvfb did not start" >&2; exit 1; }
display=$private_xvfb_display

# A fresh home: the settings file is missing, so the show uses its defaults
# except for a short delay, which keeps this demonstration brief.
mkdir -p "$home/.config/dalvane"
printf '[Config]\nDelay=2\n' > "$home/.config/dalvane/Dalvane.INI"
echo "No display: running the show on a private Xvfb ($display) and saving screenshots."
# --x11: the private Xvfb, even inside a Wayland session.
DISPLAY=$display HOME=$home XDG_RUNTIME_DIR=$home "$saver" /s --x11 &
show=$!
for shot in 1 2 3 4 5 6; do
  sleep 1.7
  DISPLAY=$display import -window root "out/show-$shot.png"
done
DISPLAY=$display xdotool key Escape
wait "$show" || true
echo "Screenshots of the show are in $(pwd)/out/: show-1.png ... show-6.png"
