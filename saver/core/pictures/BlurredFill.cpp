// The blurred copy: the photo sampled into a small picture, three box blurs across and down it (together close to a Gaussian), each
// a running sum so its cost does not grow with the radius, and darkened.
#include "saver/core/pictures/BlurredFill.h"

#include <algorithm>
#include <array>
#include <vector>

#include "saver/core/pictures/Fitting.h"
#include "saver/core/pictures/Resample.h"

namespace dalvane::core {
namespace {

// The blur's radius in the small copy, as a share of its shorter side: about
// a twentieth of the screen's height on the whole, so no detail is left.
constexpr int kRadiusShare = 24;
constexpr int kBoxPasses = 3;

// One box blur of `count` pixels `step` apart, from `in` into `out`; the
// pixels beyond the ends count as the end pixels.
void BoxLine(const Pixel* in, Pixel* out, int count, std::ptrdiff_t step, int radius) {
  const int width = 2 * radius + 1;
  std::array<int, 3> sum{};
  const auto at = [&](int i) { return in[std::clamp(i, 0, count - 1) * step]; };
  for (int i = -radius; i <= radius; ++i) {
    const Pixel p = at(i);
    sum[0] += RedOf(p), sum[1] += GreenOf(p), sum[2] += BlueOf(p);
  }
  for (int i = 0; i < count; ++i) {
    out[i * step] = MakePixel(static_cast<std::uint8_t>(sum[0] / width), static_cast<std::uint8_t>(sum[1] / width),
                              static_cast<std::uint8_t>(sum[2] / width));
    const Pixel gone = at(i - radius), come = at(i + radius + 1);
    sum[0] += RedOf(come) - RedOf(gone);
    sum[1] += GreenOf(come) - GreenOf(gone);
    sum[2] += BlueOf(come) - BlueOf(gone);
  }
}

void Blur(Image& image, int radius) {
  Image scratch(image.width, image.height);
  for (int pass = 0; pass < kBoxPasses; ++pass) {
    for (int y = 0; y < image.height; ++y) BoxLine(image.Row(y), scratch.Row(y), image.width, 1, radius);
    for (int x = 0; x < image.width; ++x) {
      BoxLine(scratch.pixels.data() + x, image.pixels.data() + x, image.height, image.width, radius);
    }
  }
}

void Darken(Image& image) {
  const auto dim = [](std::uint8_t value) { return static_cast<std::uint8_t>(value * kBlurBrightness >> 8); };
  for (Pixel& p : image.pixels) p = MakePixel(dim(RedOf(p)), dim(GreenOf(p)), dim(BlueOf(p)));
}

// The parts of `target` outside `place`: above and below it across the
// whole target, and beside it within its rows.
std::vector<fx::Rect> Bars(const fx::Rect& target, const fx::Rect& place) {
  const fx::Rect inside = fx::Intersection(place, target);
  if (inside.Empty()) return {target};
  const fx::Rect bars[] = {
      {target.left, target.top, target.right, inside.top},
      {target.left, inside.bottom, target.right, target.bottom},
      {target.left, inside.top, inside.left, inside.bottom},
      {inside.right, inside.top, target.right, inside.bottom},
  };
  std::vector<fx::Rect> found;
  for (const fx::Rect& bar : bars) {
    if (!bar.Empty()) found.push_back(bar);
  }
  return found;
}

int ReducedSide(int side) { return std::max(1, (side + kBlurReduction - 1) / kBlurReduction); }

// Each pixel of `small` the mean of kSamples x kSamples points of the photo
// spread over the part of it that pixel covers, the photo laid on `dst`. The
// blur that follows evens out what so few points leave; a full filter over
// every pixel of the photo would cost several times the rest.
constexpr int kSamples = 4;

void SampleInto(Image& small, const Image& photo, const fx::Rect& dst) {
  const double stepX = static_cast<double>(photo.width) / dst.Width();
  const double stepY = static_cast<double>(photo.height) / dst.Height();
  std::vector<int> columns(static_cast<std::size_t>(small.width) * kSamples);
  for (int x = 0; x < small.width; ++x) {
    for (int i = 0; i < kSamples; ++i) {
      const double at = (x - dst.left + (i + 0.5) / kSamples) * stepX;
      columns[static_cast<std::size_t>(x * kSamples + i)] = std::clamp(static_cast<int>(at), 0, photo.width - 1);
    }
  }
  for (int y = 0; y < small.height; ++y) {
    const Pixel* rows[kSamples];
    for (int j = 0; j < kSamples; ++j) {
      const double at = (y - dst.top + (j + 0.5) / kSamples) * stepY;
      rows[j] = photo.Row(std::clamp(static_cast<int>(at), 0, photo.height - 1));
    }
    Pixel* out = small.Row(y);
    for (int x = 0; x < small.width; ++x) {
      int red = 0, green = 0, blue = 0;
      for (const Pixel* row : rows) {
        for (int i = 0; i < kSamples; ++i) {
          const Pixel p = row[columns[static_cast<std::size_t>(x * kSamples + i)]];
          red += RedOf(p), green += GreenOf(p), blue += BlueOf(p);
        }
      }
      constexpr int kCount = kSamples * kSamples;
      out[x] = MakePixel(static_cast<std::uint8_t>(red / kCount), static_cast<std::uint8_t>(green / kCount),
                         static_cast<std::uint8_t>(blue / kCount));
    }
  }
}

}  // namespace

Image SmallBlurredCopy(const Image& photo, fx::Size target) {
  Image small(ReducedSide(target.width), ReducedSide(target.height), kBlack);
  if (photo.Empty()) return small;
  const fx::Rect whole = small.Bounds();
  SampleInto(small, photo, FitRect({photo.width, photo.height}, whole, FitMode::Fill));
  Blur(small, std::max(1, std::min(small.width, small.height) / kRadiusShare));
  Darken(small);
  return small;
}

void DrawBlurredBars(const Image& small, Image& frame, const fx::Rect& target, const fx::Rect& photoPlace,
                     const fx::Rect& clip) {
  if (small.Empty()) return;
  for (const fx::Rect& bar : Bars(target, photoPlace)) {
    ResampleInto(frame, small, target, fx::Intersection(bar, clip));
  }
}

}  // namespace dalvane::core
