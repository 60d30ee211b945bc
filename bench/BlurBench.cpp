// The blurred bars of a 4:3 photo fitted to 1920x1080: the small blurred
// copy, and its drawing into the bars, against fitting the photo into its
// frame (what every library picture costs today), in the same run: compare
// their times as ratios to it. Not a test.
#include <benchmark/benchmark.h>

#include "saver/core/pictures/BlurredFill.h"
#include "saver/core/pictures/Fitting.h"
#include "saver/core/pictures/Resample.h"

namespace {

using dalvane::core::Image;

constexpr dalvane::fx::Size kArea{1920, 1080};

// As a decoder hands it over: a little larger than its place (DCT scaling).
Image Photo() {
  Image photo(2016, 1512);
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) photo.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y * 13);
  }
  return photo;
}

const dalvane::fx::Rect kWhole{0, 0, kArea.width, kArea.height};

void FitPhoto(benchmark::State& state) {
  const Image photo = Photo();
  Image frame(kArea.width, kArea.height);
  const auto place = dalvane::core::FitRect({photo.width, photo.height}, kWhole, dalvane::core::FitMode::Fit);
  for (auto _ : state) {
    dalvane::core::ResampleInto(frame, photo, place, kWhole);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FitPhoto)->Unit(benchmark::kMillisecond);

void SmallBlurredCopy(benchmark::State& state) {
  const Image photo = Photo();
  for (auto _ : state) benchmark::DoNotOptimize(dalvane::core::SmallBlurredCopy(photo, kArea));
}
BENCHMARK(SmallBlurredCopy)->Unit(benchmark::kMillisecond);

void BlurredBars(benchmark::State& state) {
  const Image photo = Photo();
  const Image small = dalvane::core::SmallBlurredCopy(photo, kArea);
  Image frame(kArea.width, kArea.height);
  const auto place = dalvane::core::FitRect({photo.width, photo.height}, kWhole, dalvane::core::FitMode::Fit);
  for (auto _ : state) {
    dalvane::core::DrawBlurredBars(small, frame, kWhole, place, kWhole);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BlurredBars)->Unit(benchmark::kMillisecond);

// The whole of it, copy and bars, as the worker makes it for one photo.
void BlurredFill(benchmark::State& state) {
  const Image photo = Photo();
  Image frame(kArea.width, kArea.height);
  const auto place = dalvane::core::FitRect({photo.width, photo.height}, kWhole, dalvane::core::FitMode::Fit);
  for (auto _ : state) {
    dalvane::core::DrawBlurredBars(dalvane::core::SmallBlurredCopy(photo, kArea), frame, kWhole, place, kWhole);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BlurredFill)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
