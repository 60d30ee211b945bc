#include "ListPictures.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "saver/core/pictures/JpegDecode.h"
#include "saver/core/pictures/Stretch.h"

namespace dalvane::e2e {
namespace {

// The list pictures as the show puts them on an area of this size: decoded
// for it (a small window gets libjpeg's scaled decode), then stretched to
// it. Kept, as a test asks again and again while it waits.
const std::array<core::Image, 4>& ListFramesFor(int width, int height) {
  static std::map<std::pair<int, int>, std::array<core::Image, 4>> framesBySize;
  auto [place, added] = framesBySize.try_emplace({width, height});
  if (added) {
    const std::filesystem::path folder = DALVANE_TEST_PICTURES;
    for (int k = 1; k <= 4; ++k) {
      const auto name = folder / ("dalvane0" + std::to_string(k) + ".jpg");
      core::Image& frame = place->second[k - 1];
      frame = core::Image(width, height);
      core::ComposeFrame(frame, core::DecodeJpegFile(name, core::DecodeTarget{width, height}).image);
    }
  }
  return place->second;
}

}  // namespace

int ListPictureShown(const AreaPixel& at, int width, int height) {
  for (int k = 1; k <= 4; ++k) {
    const core::Image& frame = ListFramesFor(width, height)[k - 1];
    bool all = true;
    for (int i = 1; i <= 7 && all; ++i) {
      for (int j = 1; j <= 5 && all; ++j) {
        const int x = width * i / 8, y = height * j / 6;
        all = (at(x, y) & 0xFFFFFFu) == (frame.At(x, y) & 0xFFFFFFu);
      }
    }
    if (all) return k;
  }
  return 0;
}

}  // namespace dalvane::e2e
