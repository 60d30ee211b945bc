// Transitions paced by the clock: how long they last, and how they keep to
// that and still notice input when the system's sleeps are coarse.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Fakes.h"
#include "effects/BlockCopier.h"
#include "effects/RunEffect.h"

namespace dalvane::fx::test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Seconds = std::chrono::duration<double>;

// Every sleep of a system whose timer ticks at 64 Hz and which was not asked
// for a finer one.
constexpr PaceTime kCoarseTick = microseconds(15625);

struct Sleeps {
  const char* name;
  FakeClock::WaitEnd waitEnd;
};

const Sleeps kExact{"exact", {}};
const Sleeps kCoarse{"a coarse tick whatever was asked", [](PaceTime now, PaceTime) { return now + kCoarseTick; }};
const Sleeps kEarly{"0.1 ms at most", [](PaceTime now, PaceTime due) { return std::min(due, now + microseconds(100)); }};
const Sleeps kOnWakeTicks{"until the next wake-up tick", [](PaceTime, PaceTime due) { return WakeTickFor(due); }};

std::int16_t DelayForSpeed(int speed) { return static_cast<std::int16_t>(30100 - 100 * speed); }

// A screen-sized canvas that notes the clock's time at every copy.
class TimedCanvas final : public Canvas {
 public:
  TimedCanvas(int width, int height, const FakeClock& clock) : m_clip{0, 0, width, height}, m_clock(clock) {}
  Rect ClipRect() const override { return m_clip; }
  void CopyRect(const Rect&, const Canvas&, const Rect&) override { copyTimes.push_back(m_clock.now); }
  std::vector<PaceTime> copyTimes;

 private:
  Rect m_clip;
  const FakeClock& m_clock;
};

// A show transition with pattern 1, which copies every block once.
struct Transition {
  int width;
  int height;
  int speed;
  int pattern = 1;
  PaceScale scale = {};
  int blockSize = 0;  // 0: 5 below 800 pixels across, else 8

  std::uint8_t Block() const { return static_cast<std::uint8_t>(blockSize != 0 ? blockSize : width < 800 ? 5 : 8); }
  std::int64_t Blocks() const {
    return std::int64_t{(width + Block()) / Block()} * ((height + Block()) / Block());
  }
  PaceTime Nominal() const { return NominalDuration(Blocks() * (DelayForSpeed(speed) + 1)); }
};

// Runs the transition on the queue's fake clock; gives its copy times.
std::vector<PaceTime> RunOn(ScriptedQueue& queue, const Transition& t) {
  const TimedCanvas source(t.width, t.height, queue.clock);
  TimedCanvas target(t.width, t.height, queue.clock);
  SeededRandom random(3);
  RunEffect(static_cast<std::uint8_t>(t.pattern), source, target, t.Block(), DelayForSpeed(t.speed), 0, 0, queue,
            random, t.scale);
  return target.copyTimes;
}

PaceTime DurationOf(const Transition& t, const Sleeps& sleeps = kExact) {
  ScriptedQueue queue;
  queue.clock.waitEnd = sleeps.waitEnd;
  RunOn(queue, t);
  return queue.clock.now;
}

// What the busy count with 1 ms sleeps gave with the show's own X queue on a
// 24-bit Xvfb, pattern 1: with the machine to itself (the show and the X
// server at real-time priority), and at the default speed on a busy day too.
struct MeasuredCase {
  Transition transition;
  double seconds;
};

TEST(PacingDuration, TransitionsLastAsLongAsTheBusyCountMadeThem) {
  const MeasuredCase cases[] = {
      {{1024, 768, 150}, 8.63},  {{1024, 768, 150}, 9.7},   {{1024, 768, 3}, 16.82},
      {{1024, 768, 50}, 14.22},  {{1024, 768, 100}, 11.39}, {{1024, 768, 200}, 5.78},
      {{1024, 768, 250}, 2.98},  {{640, 480, 150}, 8.62},   {{1920, 1080, 150}, 22.09},
  };
  for (const MeasuredCase& c : cases) {
    const Transition& t = c.transition;
    const PaceTime duration = DurationOf(t);
    const auto label = testing::Message() << t.width << "x" << t.height << " speed " << t.speed;
    EXPECT_EQ(duration, t.Nominal()) << label;
    EXPECT_NEAR(Seconds(duration).count(), c.seconds, c.seconds * 0.10) << label;
  }
}

TEST(PacingDuration, Speed150At1024x768IsTheCountsSleepsAtTheFixedPeriod) {
  const Transition t{1024, 768, 150};
  EXPECT_EQ(t.Blocks(), 12513);
  EXPECT_EQ(t.Nominal(), 7558 * kSleepPeriod);
  EXPECT_EQ(DurationOf(t), 7558 * kSleepPeriod);
}

// However the platform's sleeps behave, the transition ends within a tenth
// of its length after its nominal end, and never before it.
TEST(PacingDuration, CoarseEarlyOrTickedSleepsNeitherStretchNorShortenATransition) {
  for (const Sleeps& sleeps : {kExact, kCoarse, kEarly, kOnWakeTicks}) {
    for (const int speed : {3, 150, 250}) {
      const Transition t{1024, 768, speed};
      const PaceTime duration = DurationOf(t, sleeps);
      const auto label = testing::Message() << "speed " << speed << ", sleeps " << sleeps.name;
      EXPECT_GE(duration, t.Nominal()) << label;
      EXPECT_LE(duration, t.Nominal() + t.Nominal() / 10) << label;
    }
  }
}

// A late wake-up delays the blocks due meanwhile by less than the lateness;
// no block is copied before its time.
TEST(PacingDuration, LateWakeUpsDelayBlocksWithoutPiling) {
  const Transition t{1024, 768, 150};
  ScriptedQueue exact;
  const std::vector<PaceTime> due = RunOn(exact, t);
  for (const auto& [sleeps, lateness] : {std::pair{kCoarse, kCoarseTick}, std::pair{kOnWakeTicks, kWakeInterval}}) {
    ScriptedQueue queue;
    queue.clock.waitEnd = sleeps.waitEnd;
    const std::vector<PaceTime> copies = RunOn(queue, t);
    ASSERT_EQ(copies.size(), due.size()) << sleeps.name;
    for (std::size_t i = 0; i < copies.size(); ++i) {
      ASSERT_GE(copies[i], due[i]) << sleeps.name << ", block " << i;
      ASSERT_LE(copies[i], due[i] + lateness) << sleeps.name << ", block " << i;
    }
    // One wait per tick, not one per sleep of the count.
    EXPECT_LE(queue.clock.waits, t.Nominal() / lateness + 1) << sleeps.name;
  }
}

// On a platform whose sleeps cannot be cut short, a key pressed during a
// coarse sleep is seen by the first block after it; from there on the
// transition does not wait.
TEST(PacingInput, InputDuringAnUninterruptedSleepHurriesFromTheNextBlock) {
  ScriptedQueue queue;
  queue.clock.waitEnd = kCoarse.waitEnd;
  constexpr PaceTime kKeyPressed = milliseconds(2000);
  std::optional<PaceTime> sleepEnded;
  queue.clock.onWait = [&] {
    if (!sleepEnded && queue.clock.now >= kKeyPressed) {
      sleepEnded = queue.clock.now;
      queue.waiting.push_back(Message{msg::kKeyDown, 'A'});
    }
  };
  const Transition t{1024, 768, 150};
  const std::vector<PaceTime> copies = RunOn(queue, t);

  ASSERT_TRUE(sleepEnded);
  EXPECT_LT(*sleepEnded, kKeyPressed + kCoarseTick);
  EXPECT_EQ(copies.back(), *sleepEnded);  // every later block copied without a wait
  EXPECT_EQ(static_cast<std::int64_t>(copies.size()), t.Blocks());
  ASSERT_EQ(queue.waiting.size(), 1u);  // still there for the show's handlers
}

// Where the queue ends a sleep, the key hurries the very block being paced.
TEST(PacingInput, InputEndsTheSleepItArrivesIn) {
  for (const Sleeps& sleeps : {kExact, kCoarse, kOnWakeTicks}) {
    ScriptedQueue queue;
    queue.clock.waitEnd = sleeps.waitEnd;
    const PaceTime keyPressed = milliseconds(2000) + microseconds(300);
    queue.clock.arrival = {keyPressed, [&] { queue.waiting.push_back(Message{msg::kKeyDown, 'A'}); }};
    const Transition t{1024, 768, 150};
    const std::vector<PaceTime> copies = RunOn(queue, t);

    const auto firstAfter = std::find(copies.begin(), copies.end(), keyPressed);
    ASSERT_NE(firstAfter, copies.end()) << sleeps.name;
    EXPECT_TRUE(std::all_of(firstAfter, copies.end(), [&](PaceTime at) { return at == keyPressed; })) << sleeps.name;
    EXPECT_TRUE(std::all_of(copies.begin(), firstAfter, [&](PaceTime at) { return at < keyPressed; })) << sleeps.name;
    EXPECT_EQ(static_cast<std::int64_t>(copies.size()), t.Blocks()) << sleeps.name;
    EXPECT_EQ(queue.waiting.size(), 1u) << sleeps.name;
  }
}

// Under the password dialog a keystroke for the dialog does not hurry the
// show: the block keeps its time, and the next block hands the key on.
TEST(PacingInput, UnderThePasswordDialogAKeystrokeWaitsForTheNextBlock) {
  ScriptedQueue queue;
  queue.passwordDialog = true;
  const PaceTime keyPressed = milliseconds(2000) + microseconds(300);
  queue.clock.arrival = {keyPressed, [&] { queue.waiting.push_back(Message{msg::kKeyDown, 'A'}); }};
  const Transition t{1024, 768, 150};
  const std::vector<PaceTime> copies = RunOn(queue, t);

  EXPECT_EQ(std::count(copies.begin(), copies.end(), keyPressed), 0);
  ASSERT_EQ(queue.handled.size(), 1u);
  EXPECT_TRUE(queue.waiting.empty());
  EXPECT_EQ(queue.clock.now, t.Nominal());
}

// Input waiting from the start leaves one counting step a block: the
// largest show's 32,776 blocks reach one sleep, and nothing more.
TEST(PacingInput, AHurriedTransitionTakesOneStepABlock) {
  ScriptedQueue queue;
  queue.waiting = {Message{msg::kMouseMove, 0}};
  const std::vector<PaceTime> copies = RunOn(queue, Transition{1920, 1080, 3});
  EXPECT_EQ(copies.size(), 32776u);
  EXPECT_EQ(queue.clock.now, kSleepPeriod);
  EXPECT_EQ(queue.clock.waits, 1);
}

// The show's screens, each with the block size the show gives it (16 pixels
// on a 4K screen, whose grid would be too wide for 8).
struct Screen {
  int width;
  int height;
  int blockSize;
};
constexpr Screen kShowScreens[] = {
    {640, 480, 5},    {800, 600, 8},    {1024, 768, 8},   {1280, 1024, 8},
    {1920, 1080, 8},  {2560, 1440, 11}, {3840, 2160, 16},
};
constexpr PaceScale kXgaScale{kXgaGridBlocks};

// Scaled to the 1024 x 768 grid, a transition lasts on every screen what it
// lasts there, to the sleep, at every speed; unscaled, it grows with the grid.
TEST(PacingScale, ATransitionLastsOnEveryScreenWhatItLastsAt1024x768) {
  for (const int speed : {3, 150, 300}) {
    const PaceTime xga = DurationOf(Transition{1024, 768, speed});
    for (const Screen& screen : kShowScreens) {
      const auto label = testing::Message() << screen.width << "x" << screen.height << " speed " << speed;
      EXPECT_EQ(DurationOf(Transition{screen.width, screen.height, speed, 1, kXgaScale, screen.blockSize}), xga)
          << label;
      const Transition unscaled{screen.width, screen.height, speed, 1, {}, screen.blockSize};
      EXPECT_EQ(DurationOf(unscaled), unscaled.Nominal()) << label;
    }
  }
  // The mend: 22 s at the default speed on a 1080p screen was 9 s at 1024 x 768.
  EXPECT_EQ(DurationOf(Transition{1920, 1080, 150, 1, kXgaScale}), 7558 * kSleepPeriod);
  EXPECT_EQ(DurationOf(Transition{1920, 1080, 150}), 19798 * kSleepPeriod);
}

// On the grid of the speeds every block of every pattern is copied when it
// was without the scale: the show at 1024 x 768 (and 640 x 480) is unchanged.
TEST(PacingScale, OnTheXgaGridEveryPatternKeepsItsTimesStepForStep) {
  for (const Screen screen : {Screen{1024, 768, 8}, Screen{640, 480, 5}}) {
    for (int pattern = 1; pattern <= 36; ++pattern) {
      ScriptedQueue literal;
      ScriptedQueue scaled;
      const std::vector<PaceTime> expected =
          RunOn(literal, Transition{screen.width, screen.height, 150, pattern, {}, screen.blockSize});
      const std::vector<PaceTime> copies =
          RunOn(scaled, Transition{screen.width, screen.height, 150, pattern, kXgaScale, screen.blockSize});
      ASSERT_EQ(copies, expected) << screen.width << "x" << screen.height << " pattern " << pattern;
    }
  }
}

// The steps of a large grid are spread evenly: each block is copied within
// one sleep of its share of the transition, so a 1080p wipe grows at the
// pace of the XGA one instead of in bursts.
TEST(PacingScale, ScaledStepsAreSpreadEvenlyOverTheBlocks) {
  const Transition t{1920, 1080, 150, 1, kXgaScale};
  ScriptedQueue queue;
  const std::vector<PaceTime> copies = RunOn(queue, t);
  ASSERT_EQ(static_cast<std::int64_t>(copies.size()), t.Blocks());
  const PaceTime total = copies.back();
  for (std::size_t i = 0; i < copies.size(); i += 997) {
    const PaceTime share = total * static_cast<std::int64_t>(i + 1) / static_cast<std::int64_t>(copies.size());
    EXPECT_LE(copies[i] - share, kSleepPeriod) << "block " << i;
    EXPECT_LE(share - copies[i], kSleepPeriod) << "block " << i;
  }
}

// Input waiting from the start hurries a scaled transition as it does an
// unscaled one: a large grid then costs what the XGA one costs, no sleep.
TEST(PacingScale, AHurriedScaledTransitionSleepsNoMoreThanAnXgaOne) {
  for (const Screen& screen : kShowScreens) {
    ScriptedQueue queue;
    queue.waiting = {Message{msg::kMouseMove, 0}};
    RunOn(queue, Transition{screen.width, screen.height, 3, 1, kXgaScale, screen.blockSize});
    EXPECT_EQ(queue.clock.now, PaceTime{0}) << screen.width << "x" << screen.height;
    EXPECT_EQ(queue.waiting.size(), 1u);
  }
}

// The clock is told when a transition starts and stops waiting, once per
// call that waits, so a platform can hold a finer timer for just that long.
TEST(PacingBracket, OnlyACallThatWaitsIsBracketed) {
  struct Case {
    const char* name;
    int pattern;
    bool inputWaiting;
    int pacingStarts;
  };
  const Case cases[] = {
      {"paced", 1, false, 1},
      {"hurried from the start", 1, true, 0},
      {"plain copy", 0, false, 0},
      {"beyond the last pattern", 37, false, 0},
  };
  for (const Case& c : cases) {
    ScriptedQueue queue;
    if (c.inputWaiting) queue.waiting = {Message{msg::kKeyDown, 'A'}};
    RunOn(queue, Transition{64, 48, 150, c.pattern});
    EXPECT_EQ(queue.clock.pacingStarts, c.pacingStarts) << c.name;
    EXPECT_EQ(queue.clock.pacingDepth, 0) << c.name;
  }
}

TEST(WakeTick, IsTheFirstTickAtOrAfterTheDueTime) {
  const std::pair<PaceTime, PaceTime> cases[] = {
      {PaceTime{0}, PaceTime{0}},
      {PaceTime{1}, kWakeInterval},
      {kWakeInterval, kWakeInterval},
      {kWakeInterval + PaceTime{1}, 2 * kWakeInterval},
      {1000 * kWakeInterval - PaceTime{1}, 1000 * kWakeInterval},
  };
  for (const auto& [due, tick] : cases) EXPECT_EQ(WakeTickFor(due), tick) << due.count();
}

}  // namespace
}  // namespace dalvane::fx::test
