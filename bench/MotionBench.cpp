// The cost of one frame of a moving photo at 1920x1080: the project's view
// renderer (opaque, and at half opacity as in a crossfade) and pixman's
// bilinear scaling of the same view, each against a plain copy of the frame
// in the same run (compare their times as ratios to it). Not a test.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>

#include "saver/core/motion/PanZoom.h"
#include "saver/core/motion/ViewRender.h"

namespace {

using dalvane::core::Image;

constexpr int kWidth = 1920, kHeight = 1080;

Image Photo() {
  Image photo(2208, 1242);
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) photo.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y * 13);
  }
  return photo;
}

// Halfway along a zoom: a view that no whole-pixel step maps.
dalvane::core::ViewRect MidView(const Image& photo) {
  return dalvane::core::ViewAt(dalvane::core::PlanMotion({photo.width, photo.height}, {kWidth, kHeight}, 0), 0.37);
}

void FrameCopy(benchmark::State& state) {
  const Image from(kWidth, kHeight, 0xFF102030u);
  Image to(kWidth, kHeight);
  for (auto _ : state) {
    std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * sizeof(dalvane::core::Pixel));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FrameCopy)->Unit(benchmark::kMillisecond);

void ViewRenderer(benchmark::State& state) {
  const Image photo = Photo();
  Image frame(kWidth, kHeight);
  const auto view = MidView(photo);
  const int alpha = static_cast<int>(state.range(0));
  for (auto _ : state) {
    dalvane::core::DrawView(photo, view, frame, frame.Bounds(), frame.Bounds(), alpha);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ViewRenderer)->Arg(dalvane::core::kOpaqueAlpha)->Arg(dalvane::core::kOpaqueAlpha / 2)->Unit(benchmark::kMillisecond);

void PixmanBilinear(benchmark::State& state) {
  Image photo = Photo();
  Image frame(kWidth, kHeight);
  const auto view = MidView(photo);
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, photo.width, photo.height,
                                                    photo.pixels.data(), photo.width * 4);
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, frame.pixels.data(), kWidth * 4);
  pixman_transform_t transform;
  pixman_transform_init_identity(&transform);
  pixman_transform_scale(&transform, nullptr, pixman_double_to_fixed(view.width / kWidth),
                         pixman_double_to_fixed(view.height / kHeight));
  pixman_transform_translate(&transform, nullptr, pixman_double_to_fixed(view.left), pixman_double_to_fixed(view.top));
  pixman_image_set_transform(source, &transform);
  pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(source);
  pixman_image_unref(target);
}
BENCHMARK(PixmanBilinear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
