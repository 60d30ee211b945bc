// The swap walk both show-start shuffles use.
#pragma once

#include "effects/Random.h"

namespace dalvane::core {

// For i from `last` down to 1, swaps positions i and 1 + Below(partnerRange).
// The partner range is fixed, not shrinking with i, so the walk is not a
// uniform shuffle; the show's order depends on exactly this walk.
template <typename SwapPositions>
void SwapWalk(int last, int partnerRange, fx::Random& random, SwapPositions swapPositions) {
  for (int i = last; i >= 1; --i) {
    const int j = 1 + static_cast<int>(random.Below(static_cast<std::uint32_t>(partnerRange)));
    swapPositions(i, j);
  }
}

}  // namespace dalvane::core
