// The daemon's command-line conventions, and that the saver's own switches stay its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/core/HostOptions.h"

namespace dalvane::core {
namespace {

// The hosted flag and the error are separate answers: a command line can be meant for a host
// window and still be refused.
struct Case {
  std::vector<std::string> arguments;
  std::optional<std::string> environment;
  bool hosted;
  bool error;
  std::optional<std::uint64_t> window;
};

TEST(HostOptions, Table) {
  // One dash and two are both accepted, and the window number may be hexadecimal or decimal:
  // 0x1a00007 and 27262983 are the same value. A number must be whole, so "0x" and "12abc" are
  // errors. A root switch without an environment value is accepted and leaves the window unset.
  const Case cases[] = {
      {{"/s"}, std::nullopt, false, false, std::nullopt},
      {{"-s"}, std::nullopt, false, false, std::nullopt},
      {{}, std::nullopt, false, false, std::nullopt},
      {{"--delay", "3"}, std::nullopt, true, true, std::nullopt},
      {{"--window-id", "0x1a00007"}, std::nullopt, true, false, 0x1a00007},
      {{"-window-id", "27262983"}, std::nullopt, true, false, 27262983},
      {{"--window-id", "0x"}, std::nullopt, true, true, std::nullopt},
      {{"--window-id", "12abc"}, std::nullopt, true, true, std::nullopt},
      {{"--window-id"}, std::nullopt, true, true, std::nullopt},
      {{"--root"}, std::nullopt, true, false, std::nullopt},
      {{"-root"}, std::string("0x400001"), true, false, 0x400001},
      {{"--root"}, std::string("nonsense"), true, true, std::nullopt},
      {{"--root", "/s"}, std::nullopt, true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    const HostParse parse = ParseHostOptions(c.arguments, c.environment);
    std::string name;
    for (const auto& a : c.arguments) name += a + " ";
    EXPECT_EQ(parse.hosted, c.hosted) << name;
    EXPECT_EQ(parse.error.has_value(), c.error) << name;
    // The window is compared for accepted command lines alone; a refused one promises nothing
    // about its options.
    if (!c.error) {
      EXPECT_EQ(parse.options.window, c.window) << name;
    }
  }
}

// Options that only mean something inside a host window are refused alone,
// with a message that names what is missing, instead of doing nothing.
TEST(HostOptions, HostOnlyOptionsWithoutAWindowAreAnError) {
  struct Refusal {
    std::vector<std::string> arguments;
    const char* message;
  };
  // With several such options the message names the first one given, and it spells the name with
  // two dashes even when one was typed.
  const Refusal cases[] = {
      {{"--delay", "5"}, "--delay needs --root or --window-id"},
      {{"-speed", "200"}, "--speed needs --root or --window-id"},
      {{"--no-transitions"}, "--no-transitions needs --root or --window-id"},
      {{"--no-transitions", "--delay", "5"}, "--no-transitions needs --root or --window-id"},
  };
  for (const Refusal& c : cases) {
    // The environment holds a valid window here, yet the options are still refused: that value
    // does not stand in for the root switch.
    const HostParse parse = ParseHostOptions(c.arguments, std::string("0x400001"));
    EXPECT_TRUE(parse.hosted) << c.message;
    EXPECT_EQ(parse.error, c.message);
  }
}

TEST(HostOptions, SettingsOverrides) {
  const std::vector<std::string> arguments = {"--root", "--delay", "3", "--speed", "250", "--no-transitions"};
  const HostParse parse = ParseHostOptions(arguments, std::nullopt);
  // Stops the test on an error, since the options below would then mean nothing.
  ASSERT_FALSE(parse.error);
  EXPECT_EQ(parse.options.delaySeconds, 3);
  EXPECT_EQ(parse.options.speed, 250);
  EXPECT_TRUE(parse.options.noTransitions);
  const std::vector<std::string> bad = {"--root", "--speed", "fast"};
  EXPECT_TRUE(ParseHostOptions(bad, std::nullopt).error);
}

TEST(HostOptions, OverridesTakeThePlaceOfTheFilesSettingsWithinTheirRanges) {
  DialogModel settings;
  settings.spnSpeed.SetValue(8);
  settings.SetTrackSpeed(150);
  // Options left unset must not disturb what the settings file gave.
  ApplyHostOptions(HostOptions{}, settings);
  EXPECT_EQ(settings.spnSpeed.Value(), 8);
  EXPECT_EQ(settings.TrackSpeed().Position(), 150);
  EXPECT_TRUE(settings.TrackEffect().checked);
  // Both numbers lie outside their ranges on purpose: a delay of 30 is held to 10 and a speed of 1
  // is raised to 3.
  ApplyHostOptions(HostOptions{std::nullopt, 30, 1, true}, settings);
  EXPECT_EQ(settings.spnSpeed.Value(), 10);
  EXPECT_EQ(settings.TrackSpeed().Position(), 3);
  EXPECT_FALSE(settings.TrackEffect().checked);
  EXPECT_FALSE(settings.SpeedControlsEnabled());
}

}  // namespace
}  // namespace dalvane::core
