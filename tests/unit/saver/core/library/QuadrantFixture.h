// A picture of four coloured quadrants, and what the eye should see of it
// once turned upright by each EXIF orientation.
#pragma once

#include <cstdint>
#include <vector>

#include "saver/core/pictures/Image.h"
#include "tests/unit/saver/core/Fixtures.h"

namespace dalvane::test {

// The four quadrants of the stored picture: red, green / blue, white.
inline constexpr std::uint8_t kQuadrant[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// For each orientation, the quadrant seen at the top left, top right,
// bottom left and bottom right of the upright picture.
inline constexpr int kUprightQuadrants[9][4] = {{},           {0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
                                                {0, 2, 1, 3}, {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 3, 0, 2}};

// channels: 3 (RGB) or 4 (RGBA, opaque).
inline Bytes QuadrantSamples(int width, int height, int channels = 3) {
  Bytes samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto& colour = kQuadrant[(y >= height / 2) * 2 + (x >= width / 2)];
      samples.insert(samples.end(), colour, colour + 3);
      if (channels == 4) samples.push_back(255);
    }
  }
  return samples;
}

// Which quadrant colour the picture shows around a point; -1 for none.
inline int QuadrantAt(const core::Image& image, int x, int y) {
  for (int q = 0; q < 4; ++q) {
    if (ChannelDistance(image.At(x, y), core::MakePixel(kQuadrant[q][0], kQuadrant[q][1], kQuadrant[q][2])) < 40) {
      return q;
    }
  }
  return -1;
}

// The quadrants seen at the four quarter points, in kUprightQuadrants' order.
inline std::vector<int> QuadrantsSeen(const core::Image& image) {
  const int w = image.width, h = image.height;
  return {QuadrantAt(image, w / 4, h / 4), QuadrantAt(image, 3 * w / 4, h / 4), QuadrantAt(image, w / 4, 3 * h / 4),
          QuadrantAt(image, 3 * w / 4, 3 * h / 4)};
}

inline std::vector<int> UprightQuadrants(int orientation) {
  return {kUprightQuadrants[orientation], kUprightQuadrants[orientation] + 4};
}

}  // namespace dalvane::test
