/*
 * Walks the palette once, keeping the index of the smallest squared distance seen so far.
 */
#include "saver/core/pictures/NearestColour.h"

#include <initializer_list>

namespace dalvane::core {
namespace {

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// At most 3 x 255 x 255 = 195075, well within int.
int Distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {16, 8, 0}) {
    const int difference = Channel(a, shift) - Channel(b, shift);
    sum += difference * difference;
  }
  return sum;
}

}  // namespace

std::optional<std::size_t> NearestColour(std::uint32_t wanted, std::span<const std::uint32_t> palette) {
  std::optional<std::size_t> nearest;
  int best = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int distance = Distance(wanted, palette[i]);
    // The empty optional lets the first entry in whatever best holds; the strict comparison keeps
    // the earlier index on a tie.
    if (!nearest || distance < best) {
      nearest = i;
      best = distance;
    }
  }
  return nearest;
}

}  // namespace dalvane::core
