// The one place where a transition touches the world: before each block it
// polls the queue for input, spends its pacing steps, then copies.
#pragma once

#include <cstdint>

#include "effects/BlockVisitor.h"
#include "effects/Canvas.h"
#include "effects/EventQueue.h"
#include "effects/Grid.h"
#include "effects/Random.h"

namespace dalvane::fx {

// Counting steps between two one-millisecond sleeps.
inline constexpr std::int32_t kStepsPerSleep = 25000;

// Holds all the state of one RunEffect call, so a call nested inside message
// handling has its own and leaves the outer one untouched.
class BlockCopier final : public PatternSink {
 public:
  struct Flags {
    std::int32_t blockDelay;
    std::int32_t inputSeen;
    std::int32_t dialogInputSeen;
  };

  BlockCopier(const Grid& grid, const Canvas& source, Canvas& target, EventQueue& queue, Random& random,
              Flags flags);

  void CopyBlock(int c, int r) override;
  Rect BandRect(int n) override;
  void CopyBand(const Rect& dstBand, const Rect& srcBand) override;
  std::uint32_t RandomBelow(std::uint32_t n) override;

 private:
  void Poll();
  void PollUnderPasswordDialog();
  void Hurry();
  void Pace();

  const Grid& m_grid;
  const Canvas& m_source;
  Canvas& m_target;
  EventQueue& m_queue;
  Random& m_random;
  Flags m_flags;
  std::int32_t m_pacingCounter = 0;
};

}  // namespace dalvane::fx
