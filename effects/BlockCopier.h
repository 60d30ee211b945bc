// The one place where a transition touches the world: before each block it
// polls the queue for input, counts its pacing steps and waits for the sleeps
// they reach to fall due, then copies.
#pragma once

#include <cstdint>

#include "effects/BlockVisitor.h"
#include "effects/Canvas.h"
#include "effects/EventQueue.h"
#include "effects/Grid.h"
#include "effects/PaceClock.h"
#include "effects/Random.h"

namespace dalvane::fx {

// Counting steps between two sleeps.
inline constexpr std::int32_t kStepsPerSleep = 25000;

// How long the steps up to a sleep and the sleep itself last together. The
// pace was a busy count ending in a one-millisecond sleep, which lasted
// 1.06-1.10 ms on the machine the speeds were checked on, the counting and
// the copies between two sleeps adding 0.05-0.1 ms: a default-speed
// transition at 1024 x 768 (7,558 sleeps) took 8.4-8.6 s on a quiet machine
// and about 9.7 s on a busy one. 1.2 ms gives 9.07 s, within a tenth of
// both, and the same length on every machine without a processor kept busy.
inline constexpr PaceTime kSleepPeriod = std::chrono::microseconds(1200);

// The length the counting gives a transition of `steps` counting steps in all.
constexpr PaceTime NominalDuration(std::int64_t steps) { return steps / kStepsPerSleep * kSleepPeriod; }

// The grid the speeds were set for: 1024 x 768 with 8-pixel blocks (and
// 640 x 480 with 5-pixel ones), 129 x 97 blocks.
inline constexpr std::int64_t kXgaGridBlocks = 129 * 97;

// How the counting steps given for one block are spread over a grid. By
// default each block gets the steps it was given, so a transition lasts as
// long as its grid is large: a 1920 x 1080 screen has 2.6 times the blocks
// of a 1024 x 768 one, and its transitions took 2.6 times as long. A show
// that names the grid its speeds were set for gives each block steps x
// referenceBlocks / blocks of its own grid instead (the fraction carried
// from block to block, nothing rounded away), so a transition lasts on
// every grid what it lasts on that one, and on that one step for step.
struct PaceScale {
  std::int64_t referenceBlocks = 0;  // 0: the steps as given
};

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
              Flags flags, PaceScale scale = {});
  ~BlockCopier() override;
  BlockCopier(const BlockCopier&) = delete;
  BlockCopier& operator=(const BlockCopier&) = delete;

  void CopyBlock(int c, int r) override;
  Rect BandRect(int n) override;
  void CopyBand(const Rect& dstBand, const Rect& srcBand) override;
  std::uint32_t RandomBelow(std::uint32_t n) override;

 private:
  bool UnderPasswordDialog() const;
  void Poll();
  bool PollForInput();  // true when it has just found input
  void PollUnderPasswordDialog();
  void Hurry();
  void Pace();
  void WaitUntilDue(PaceTime due);

  const Grid& m_grid;
  const Canvas& m_source;
  Canvas& m_target;
  EventQueue& m_queue;
  Random& m_random;
  Flags m_flags;
  PaceClock& m_clock;
  // The count is kept in parts of a step: each step given for a block adds
  // m_partsPerGivenStep parts, and a step is m_partsPerStep parts (both 1
  // when the steps are taken as given).
  std::int64_t m_partsPerGivenStep = 1;
  std::int64_t m_partsPerStep = 1;
  std::int64_t m_pacingCounter = 0;  // in parts, below one sleep's worth
  std::int64_t m_sleeps = 0;  // sleeps the count has reached in this call
  PaceTime m_start;           // when the count started, moved on by time spent handling messages
  bool m_pacing = false;      // the clock has been told that this call waits
};

}  // namespace dalvane::fx
