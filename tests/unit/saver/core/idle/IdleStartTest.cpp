#include "saver/core/idle/IdleStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dalvane::core {
namespace {

using namespace std::chrono_literals;

// Records what the rule asks of the platform, as one line a call.
class RecordingPlatform final : public IdleStartPlatform {
 public:
  void WatchIdle(std::chrono::milliseconds idleTime) override {
    calls.push_back("watch " + std::to_string(idleTime.count()));
  }
  bool StartShow() override {
    calls.push_back("show");
    return showStarts;
  }
  std::vector<std::string> calls;
  bool showStarts = true;
};

class IdleStartTest : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  using Calls = std::vector<std::string>;
};

TEST_F(IdleStartTest, AShowAfterTheIdleTimeAndAgainAfterTheNextOnceItEnded) {
  IdleStart start(platform, std::nullopt, 10);
  start.Begin();
  start.Idled();
  EXPECT_TRUE(start.ShowRunning());
  start.ShowEnded();
  start.Idled();
  EXPECT_EQ(platform.calls, (Calls{"watch 600000", "show", "watch 600000", "show"}));
}

TEST_F(IdleStartTest, NeverASecondShowWhileOneRuns) {
  IdleStart start(platform, 2, 10);
  start.Begin();
  start.Idled();
  start.Idled();  // the watch fired again: input that never reached the show
  EXPECT_EQ(platform.calls, (Calls{"watch 2000", "show"}));
  start.ShowEnded();
  start.ShowEnded();  // a second report of the same end asks for nothing more
  EXPECT_EQ(platform.calls, (Calls{"watch 2000", "show", "watch 2000"}));
}

TEST_F(IdleStartTest, AShowThatCannotStartIsTriedAfterTheNextIdleTimeNotAtOnce) {
  IdleStart start(platform, std::nullopt, 1);
  platform.showStarts = false;
  start.Begin();
  start.Idled();
  EXPECT_FALSE(start.ShowRunning());
  EXPECT_EQ(platform.calls, (Calls{"watch 60000", "show", "watch 60000"}));
}

TEST_F(IdleStartTest, NewMinutesInTheSettingsTakeEffectWhenNoShowRuns) {
  IdleStart start(platform, std::nullopt, 10);
  start.Begin();
  start.SettingsChanged(10);  // saved, but the same time: the watch runs on
  start.SettingsChanged(5);
  start.Idled();
  start.SettingsChanged(20);  // during the show: for the watch after it
  start.ShowEnded();
  EXPECT_EQ(platform.calls, (Calls{"watch 600000", "watch 300000", "show", "watch 1200000"}));
}

TEST_F(IdleStartTest, IdleAfterOnTheCommandLineOutweighsTheSettings) {
  IdleStart start(platform, 3, 10);
  start.Begin();
  start.SettingsChanged(5);
  EXPECT_EQ(platform.calls, (Calls{"watch 3000"}));
}

TEST(IdleTime, SecondsWhenGivenElseTheClampedMinutes) {
  EXPECT_EQ(IdleTimeOf(7, 10), 7s);
  EXPECT_EQ(IdleTimeOf(std::nullopt, 10), 10min);
  EXPECT_EQ(IdleTimeOf(std::nullopt, 0), 1min);
  EXPECT_EQ(IdleTimeOf(std::nullopt, 1000), 120min);
}

}  // namespace
}  // namespace dalvane::core
