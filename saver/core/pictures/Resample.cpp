// Two passes: across each needed source row into a narrow intermediate
// picture, then down its columns. Weights are fixed point with 14 bits,
// summing to exactly one for every output pixel.
#include "saver/core/pictures/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dalvane::core {
namespace {

constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

// The taps of output pixels [first, first + count) of a dst of dstSize
// pixels drawn from a source of sourceSize.
struct Taps {
  std::vector<int> start;  // first source index of each output
  std::vector<int> count;
  std::vector<std::int32_t> weights;  // `stride` per output
  int stride = 0;
};

Taps ComputeTaps(int sourceSize, int dstSize, int first, int count) {
  const double scale = static_cast<double>(sourceSize) / dstSize;
  const double radius = std::max(scale, 1.0);
  Taps taps;
  taps.stride = static_cast<int>(std::ceil(radius)) * 2 + 1;
  taps.start.resize(count);
  taps.count.resize(count);
  taps.weights.assign(static_cast<std::size_t>(count) * taps.stride, 0);
  std::vector<double> raw(taps.stride);
  for (int i = 0; i < count; ++i) {
    const double centre = (first + i + 0.5) * scale;
    const int lo = std::max(0, static_cast<int>(std::floor(centre - radius)));
    const int hi = std::min(sourceSize, static_cast<int>(std::ceil(centre + radius)));
    double total = 0;
    int n = 0;
    for (int s = lo; s < hi && n < taps.stride; ++s, ++n) {
      raw[n] = std::max(0.0, 1.0 - std::abs((s + 0.5 - centre) / radius));
      total += raw[n];
    }
    if (total <= 0) {  // an output between two source pixels' reach: take the nearest
      raw[0] = 1;
      total = 1;
      n = 1;
    }
    std::int32_t* out = &taps.weights[static_cast<std::size_t>(i) * taps.stride];
    int sum = 0, largest = 0;
    for (int k = 0; k < n; ++k) {
      out[k] = static_cast<std::int32_t>(std::lround(raw[k] / total * kOne));
      sum += out[k];
      if (out[k] > out[largest]) largest = k;
    }
    out[largest] += kOne - sum;  // rounding left over goes to the strongest tap
    taps.start[i] = std::min(lo, sourceSize - 1);
    taps.count[i] = n;
  }
  return taps;
}

std::uint8_t Clamp(std::int32_t value) {
  return static_cast<std::uint8_t>(std::clamp((value + kOne / 2) >> kWeightBits, 0, 255));
}

// One output pixel from `n` pixels `step` apart.
Pixel Blend(const Pixel* in, std::ptrdiff_t step, const std::int32_t* weights, int n) {
  std::int32_t r = 0, g = 0, b = 0;
  for (int k = 0; k < n; ++k) {
    const Pixel p = in[k * step];
    r += weights[k] * RedOf(p);
    g += weights[k] * GreenOf(p);
    b += weights[k] * BlueOf(p);
  }
  return MakePixel(Clamp(r), Clamp(g), Clamp(b));
}

}  // namespace

bool ResampleInto(Image& frame, const PixelRows& picture, const fx::Rect& dst, const fx::Rect& clip,
                  const std::atomic<bool>* cancel) {
  const fx::Rect cut = fx::Intersection(fx::Intersection(dst, clip), frame.Bounds());
  if (picture.width <= 0 || picture.height <= 0 || cut.Empty()) return true;
  const auto [left, top, right, bottom] = cut;
  const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };

  const Taps across = ComputeTaps(picture.width, dst.Width(), left - dst.left, right - left);
  const Taps down = ComputeTaps(picture.height, dst.Height(), top - dst.top, bottom - top);
  // Only the source rows the output rows reach.
  const int firstRow = down.start.front();
  const int lastRow = down.start.back() + down.count.back();
  const int width = right - left;
  Image middle(width, lastRow - firstRow);
  for (int y = firstRow; y < lastRow; ++y) {
    if (cancelled()) return false;
    const Pixel* in = picture.Row(y);
    Pixel* out = middle.Row(y - firstRow);
    for (int x = 0; x < width; ++x) {
      out[x] = Blend(in + across.start[x], 1, &across.weights[static_cast<std::size_t>(x) * across.stride],
                     across.count[x]);
    }
  }
  for (int y = top; y < bottom; ++y) {
    if (cancelled()) return false;
    const int i = y - top;
    const Pixel* in = middle.Row(down.start[i] - firstRow);
    const std::int32_t* weights = &down.weights[static_cast<std::size_t>(i) * down.stride];
    Pixel* out = frame.Row(y) + left;
    for (int x = 0; x < width; ++x) out[x] = Blend(in + x, width, weights, down.count[i]);
  }
  return true;
}

bool ResampleInto(Image& frame, const Image& picture, const fx::Rect& dst, const fx::Rect& clip,
                  const std::atomic<bool>* cancel) {
  const PixelRows rows{picture.pixels.data(), picture.width, picture.height, picture.width};
  return ResampleInto(frame, rows, dst, clip, cancel);
}

}  // namespace dalvane::core
