#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one for
# a bounded time (default 30 s each; longer runs: scripts/fuzz.sh 3600).
# New inputs collect in build/fuzz/corpus/<target>; crashes land in
# build/fuzz/findings/. A fixed crash's input belongs in fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
dir=build/fuzz
targets=(jpeg_decode ini_write xscreensaver_prefs xresources order_text exif_differential photo_png photo_webp photo_heif
         places_index)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDALVANE_FUZZ=ON -DDALVANE_BUILD_TESTS=OFF -DDALVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p "$dir/findings"
for target in "${targets[@]}"; do
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  # New inputs go to the first folder; the seeds and regressions are read only.
  # A target without a fixed crash yet has no regressions folder in git.
  inputs=("$corpus" "$dir/fuzz/seeds/$target")
  [[ -d fuzz/regressions/$target ]] && inputs+=("fuzz/regressions/$target")
  # The differential target stops at every disagreement with its oracle, and
  # a new one needs a person to say whose rule it is (most so far were
  # libexif's): a short run replays its seeds and kept inputs, so the smoke
  # fails only on a known input going wrong; a long run explores.
  budget=(-max_total_time="$seconds")
  if [[ $target == exif_differential ]] && ((seconds <= 60)); then
    budget=(-runs=0)
    echo "== fuzz_$target: its seeds and kept inputs once"
  else
    echo "== fuzz_$target for ${seconds}s"
  fi
  # A unit is a hang only after a minute: sanitized code on a busy machine is
  # slow, and a real hang never ends.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/testing/lsan-codecs.supp" \
    "$dir/fuzz/fuzz_$target" "${budget[@]}" -timeout=60 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" \
      "${inputs[@]}" 2>&1 | tail -n 12
done
