// The loop timer of the front ends that run their own loop.
#include "saver/core/show/DueTimer.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

using namespace std::chrono_literals;

TEST(DueTimer, DueOnceAnIntervalFromWhenItWasSwitchedOn) {
  const DueTimer::Clock::time_point start{};
  DueTimer timer;
  EXPECT_EQ(timer.WaitMilliseconds(start), -1) << "off: the loop may wait as long as nothing happens";
  EXPECT_FALSE(timer.TakeDue(start + 1h));

  timer.Set(50, start);
  EXPECT_EQ(timer.WaitMilliseconds(start + 10ms), 40);
  // Rounded up: a wait that ends early would wake the loop twice.
  EXPECT_EQ(timer.WaitMilliseconds(start + 10500us), 40);
  EXPECT_FALSE(timer.TakeDue(start + 49ms));
  EXPECT_TRUE(timer.TakeDue(start + 50ms));
  EXPECT_FALSE(timer.TakeDue(start + 50ms)) << "taken once";
  // Periodic: the next one interval after the tick, however late it was taken.
  EXPECT_EQ(timer.WaitMilliseconds(start + 60ms), 40);
  EXPECT_EQ(timer.WaitMilliseconds(start + 1s), 0) << "overdue: no wait at all";

  // Switched on again: the interval starts from now, and is kept when none is given.
  timer.Set(20, start + 200ms);
  EXPECT_FALSE(timer.TakeDue(start + 219ms));
  EXPECT_TRUE(timer.TakeDue(start + 220ms));
  timer.Set(std::nullopt, start + 230ms);
  EXPECT_FALSE(timer.TakeDue(start + 1h));
}

}  // namespace
}  // namespace dalvane::core
