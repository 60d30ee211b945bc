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
  std::int32_t m_pacingCounter = 0;
  std::int64_t m_sleeps = 0;  // sleeps the count has reached in this call
  PaceTime m_start;           // when the count started, moved on by time spent handling messages
  bool m_pacing = false;      // the clock has been told that this call waits
};

}  // namespace dalvane::fx
