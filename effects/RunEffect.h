// The transition engine: brings source onto target block by block in one of
// 36 patterns (0 copies everything at once, 37..255 draw nothing).
#pragma once

#include <cstdint>

#include "effects/BlockCopier.h"
#include "effects/Canvas.h"
#include "effects/EventQueue.h"
#include "effects/Random.h"

namespace dalvane::fx {

// Synchronous: returns when the whole pattern has been copied. blockDelay is
// the number of counting steps per block less one (negative: none), and each
// kStepsPerSleep steps counted take one kSleepPeriod of the queue's clock;
// inputSeen and dialogInputSeen start the call's own input flags (0 from the
// show). The queue is peeked, never drained, except while the password
// dialog is up. A blockSize of 0 draws nothing. `scale` spreads the steps
// over the grid (see PaceScale); by default each block gets blockDelay + 1.
void RunEffect(std::uint8_t effectType, const Canvas& source, Canvas& target, std::uint8_t blockSize,
               std::int16_t blockDelay, std::int32_t inputSeen, std::int32_t dialogInputSeen,
               EventQueue& queue, Random& random, PaceScale scale = {});

}  // namespace dalvane::fx
