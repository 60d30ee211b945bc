// Windows: the same JPEG decoded by libjpeg-turbo (the library's way) and by
// WIC, at full size and for a 1920 x 1080 screen, the better of five runs
// each, measured in the same run; the ratio says which is faster. Run it
// under Wine or on Windows. Not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "resources/generator/JpegWriter.h"
#include "saver/core/library/OtherFormats.h"
#include "saver/core/library/Photo.h"
#include "saver/core/pictures/JpegDecode.h"

namespace {

using namespace dalvane;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 4032, kHeight = 3024;  // a 12-megapixel phone photo

std::vector<std::uint8_t> PhotoJpeg() {
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(kWidth) * kHeight * 3);
  std::minstd_rand grain(5);
  std::size_t i = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int g = static_cast<int>(grain() % 9) - 4;
      samples[i++] = static_cast<std::uint8_t>(std::clamp(x * 255 / kWidth + g, 0, 255));
      samples[i++] = static_cast<std::uint8_t>(std::clamp(y * 255 / kHeight + g, 0, 255));
      samples[i++] = static_cast<std::uint8_t>(std::clamp(128 + g, 0, 255));
    }
  }
  return resources::EncodeJpeg({kWidth, kHeight, resources::SampleLayout::Rgb, samples}, {90, false});
}

double BestMs(const std::function<bool()>& decode) {
  double best = 1e12;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    if (!decode()) return -1;
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

void Compare(const char* what, const std::vector<std::uint8_t>& jpeg, core::DecodeTarget target) {
  const double libjpeg = BestMs([&] {
    core::DecodeOptions options;
    options.target = [&](const core::JpegHeader&) { return target; };
    return static_cast<bool>(core::DecodeJpeg(jpeg, options));
  });
  const double wic = BestMs([&] {
    const core::OtherFormatRequest request{[&](int, int, int) { return target; }};
    return core::DecodeOtherFormat(jpeg, request).status == core::PhotoStatus::Ready;
  });
  std::printf("%s: libjpeg-turbo %.1f ms, WIC %.1f ms: WIC takes %.2f times as long\n", what, libjpeg, wic,
              wic / libjpeg);
}

}  // namespace

int main() {
  const std::vector<std::uint8_t> jpeg = PhotoJpeg();
  std::printf("12 MP JPEG of %zu kB\n", jpeg.size() / 1024);
  Compare("full size", jpeg, {});
  // Fit on 1920 x 1080: 1440 x 1080; libjpeg halves it while decoding.
  Compare("for 1920x1080", jpeg, {1440, 1080});
  return 0;
}
