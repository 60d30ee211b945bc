// Grid set-up and dispatch to the pattern.
#include "effects/RunEffect.h"

#include "effects/BlockCopier.h"
#include "effects/Grid.h"
#include "effects/Patterns.h"

namespace dalvane::fx {

void RunEffect(std::uint8_t effectType, const Canvas& source, Canvas& target, std::uint8_t blockSize,
               std::int16_t blockDelay, std::int32_t inputSeen, std::int32_t dialogInputSeen,
               EventQueue& queue, Random& random, PaceScale scale) {
  if (effectType >= kPatternCount || blockSize == 0) return;
  const Rect clip = source.ClipRect();
  if (effectType == 0) {
    // The whole picture at once: no polling, no pacing, no sleep.
    target.CopyRect(clip, source, clip);
    return;
  }
  const Grid grid = MakeGrid(clip, blockSize);
  BlockCopier copier(grid, source, target, queue, random,
                     BlockCopier::Flags{blockDelay, inputSeen, dialogInputSeen}, scale);
  Patterns()[effectType].run(grid, BlockVisitor(grid, copier));
}

}  // namespace dalvane::fx
