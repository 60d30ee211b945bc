// The Windows pacing clock: each kind of timer waits until the time asked
// for and no longer than a tick after it, a message cuts a wait short, and a
// show transition at the default speed lasts its nominal time.
#include "saver/win32/Win32PaceClock.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "effects/BlockCopier.h"
#include "effects/RunEffect.h"
#include "saver/win32/Win32EventQueue.h"
#include "testing/MemoryCanvas.h"

namespace dalvane::win32 {

const char* NameOf(Win32PaceClock::Timer timer) {
  switch (timer) {
    case Win32PaceClock::Timer::HighResolution: return "HighResolution";
    case Win32PaceClock::Timer::RaisedPeriod: return "RaisedPeriod";
    case Win32PaceClock::Timer::None: return "None";
  }
  return "?";
}

// Test names and failures show the timer by name.
void PrintTo(Win32PaceClock::Timer timer, std::ostream* out) { *out << NameOf(timer); }

namespace {

using std::chrono::milliseconds;
using Timer = Win32PaceClock::Timer;

// The middle one of an odd number of durations.
fx::PaceTime Median(std::vector<fx::PaceTime> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

class PaceClockTimers : public testing::TestWithParam<Timer> {};

TEST_P(PaceClockTimers, WaitsUntilTheWakeTickAfterTheDueTime) {
  Win32PaceClock clock(GetParam());
  // Wine may or may not know the high-resolution flag; the others always work.
  if (GetParam() == Timer::HighResolution) {
    EXPECT_NE(clock.InUse(), Timer::None);
  } else {
    EXPECT_EQ(clock.InUse(), GetParam());
  }
  // Never before the time, and no later than a plain sleep to a tick, give
  // or take half a tick: a coarse timer would be late by most of a tick. A
  // loaded machine runs both late alike, so the test compares them.
  clock.PacingStarts();
  std::vector<fx::PaceTime> lateness;
  std::vector<fx::PaceTime> plainLateness;
  for (int i = 0; i < 11; ++i) {
    const fx::PaceTime due = clock.Now() + milliseconds(7);
    clock.WaitUntil(due);
    const fx::PaceTime woke = clock.Now();
    EXPECT_GE(woke, due) << NameOf(clock.InUse());
    lateness.push_back(woke - fx::WakeTickFor(due));
    // The same wait as a plain sleep: how late this machine runs a thread now.
    const fx::PaceTime tick = fx::WakeTickFor(clock.Now() + milliseconds(7));
    std::this_thread::sleep_for(tick - clock.Now());
    plainLateness.push_back(clock.Now() - tick);
  }
  clock.PacingEnds();
  EXPECT_LT(Median(lateness), Median(plainLateness) + fx::kWakeInterval / 2) << NameOf(clock.InUse());
}

TEST_P(PaceClockTimers, AMessageForTheThreadEndsTheWait) {
  Win32PaceClock clock(GetParam());
  MSG message{};
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
  const DWORD thread = GetCurrentThreadId();
  std::thread poster([thread] {
    std::this_thread::sleep_for(milliseconds(50));
    PostThreadMessageA(thread, WM_USER, 0, 0);
  });
  const fx::PaceTime start = clock.Now();
  clock.WaitUntil(start + milliseconds(3000));
  const fx::PaceTime woke = clock.Now();
  poster.join();
  EXPECT_LT(woke - start, milliseconds(1500)) << NameOf(clock.InUse());
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PaceClockTimers, testing::Values(Timer::HighResolution, Timer::RaisedPeriod, Timer::None),
                         [](const testing::TestParamInfo<Timer>& info) { return std::string(NameOf(info.param)); });

// Speed 150 with the show's own queue and clock: a 1024 x 768 screen as
// counted, and a 1920 x 1080 one (2.6 times the blocks) scaled as the show
// scales it, in the same time.
TEST(Win32Pacing, ADefaultSpeedTransitionLastsItsNominalTime) {
  constexpr std::int16_t kSpeed150 = 15100;
  struct Case {
    int width;
    int height;
    fx::PaceScale scale;
  };
  const fx::PaceTime nominal = fx::NominalDuration(std::int64_t{129} * 97 * (kSpeed150 + 1));
  for (const Case& c : {Case{1024, 768, {}}, Case{1920, 1080, {fx::kXgaGridBlocks}}}) {
    fx::MemoryCanvas source(c.width, c.height, 0x00FFFFFF);
    fx::MemoryCanvas target(c.width, c.height);
    Win32EventQueue queue([] { return false; });
    fx::SeededRandom random(1);
    const fx::PaceTime start = queue.Clock().Now();
    fx::RunEffect(1, source, target, 8, kSpeed150, 0, 0, queue, random, c.scale);
    const double seconds = std::chrono::duration<double>(queue.Clock().Now() - start).count();
    const double nominalSeconds = std::chrono::duration<double>(nominal).count();
    RecordProperty("seconds_" + std::to_string(c.width), std::to_string(seconds));
    std::printf("%dx%d transition: %.3f s, nominal %.3f s\n", c.width, c.height, seconds, nominalSeconds);
    EXPECT_NEAR(seconds, nominalSeconds, nominalSeconds * 0.15) << c.width << "x" << c.height;
    EXPECT_EQ(target.Pixel(c.width - 1, c.height - 1), 0x00FFFFFFu);
  }
}

}  // namespace
}  // namespace dalvane::win32
