// The daemon's command-line conventions, and that the saver's own switches stay its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/core/startup/DaemonOptions.h"

namespace dalvane::core {
namespace {

// ParseDaemonOptions turns the arguments, and a window id that may come from the environment, into
// a DaemonParse: whether the daemon conventions apply, an error text if there is one, and the
// options. The first tests check that step alone. The options then go over settings already
// loaded: ApplyDaemonOptions changes the dialog's model and ApplyDaemonLibraryOptions the picture
// library's settings. In both, an option that was not given leaves the loaded value as it was.
struct Case {
  std::vector<std::string> arguments;
  std::optional<std::string> environment;
  bool daemonConventions;
  bool error;
  std::optional<std::uint64_t> window;
};

// The saver's own switches and an empty line leave the conventions off and give no error.
// 0x1a00007 and 27262983 are the same window in hex and decimal, and one dash works like two.
// --root takes its window from the environment: absent is allowed and leaves the window unset, but
// text that is no id is an error.
TEST(DaemonOptions, Table) {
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
    const DaemonParse parse = ParseDaemonOptions(c.arguments, c.environment);
    std::string name;
    for (const auto& a : c.arguments) name += a + " ";
    EXPECT_EQ(parse.daemonConventions, c.daemonConventions) << name;
    EXPECT_EQ(parse.error.has_value(), c.error) << name;
    // The window is compared only after a successful parse; the table makes no demand on the
    // options left behind by an error.
    if (!c.error) {
      EXPECT_EQ(parse.options.window, c.window) << name;
    }
  }
}

// Options that only mean something inside the daemon's window are refused alone,
// with a message that names what is missing, instead of doing nothing.
TEST(DaemonOptions, WindowOnlyOptionsWithoutAWindowAreAnError) {
  // Arguments that must be refused, with the exact text expected. The message spells the option
  // with two dashes even when it was typed with one, as for "-speed", and with several such
  // options it names the first.
  struct Refusal {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Refusal cases[] = {
      {{"--delay", "5"}, "--delay needs --root, --window-id, --wayland or --wayland-background"},
      {{"-speed", "200"}, "--speed needs --root, --window-id, --wayland or --wayland-background"},
      {{"--no-transitions"}, "--no-transitions needs --root, --window-id, --wayland or --wayland-background"},
      {{"--no-transitions", "--delay", "5"}, "--no-transitions needs --root, --window-id, --wayland or --wayland-background"},
      {{"--folder", "/home/me/Photos"}, "--folder needs --root, --window-id, --wayland or --wayland-background"},
  };
  for (const Refusal& c : cases) {
    // A valid window id is in the environment on purpose: it does not stand in for --root, so
    // these lines are refused all the same.
    const DaemonParse parse = ParseDaemonOptions(c.arguments, std::string("0x400001"));
    EXPECT_TRUE(parse.daemonConventions) << c.message;
    // An optional without a value equals no string, so a parse that wrongly succeeds fails here
    // too.
    EXPECT_EQ(parse.error, c.message);
  }
}

// Parsing keeps the numbers as given; limiting them to a range is left to ApplyDaemonOptions. A
// value that is not a number, such as "fast", is refused already at this stage.
TEST(DaemonOptions, SettingsOverrides) {
  const std::vector<std::string> arguments = {"--root", "--delay", "3", "--speed", "250", "--no-transitions"};
  const DaemonParse parse = ParseDaemonOptions(arguments, std::nullopt);
  // The option checks below mean something only if the parse succeeded, so a failure stops the
  // test here.
  ASSERT_FALSE(parse.error);
  EXPECT_EQ(parse.options.delaySeconds, 3);
  EXPECT_EQ(parse.options.speed, 250);
  EXPECT_TRUE(parse.options.noTransitions);
  const std::vector<std::string> bad = {"--root", "--speed", "fast"};
  EXPECT_TRUE(ParseDaemonOptions(bad, std::nullopt).error);
}

TEST(DaemonOptions, OverridesTakeThePlaceOfTheFilesSettingsWithinTheirRanges) {
  DialogModel settings;
  settings.spnSpeed.SetValue(8);
  settings.SetTrackSpeed(150);
  // Default options carry no overrides, so 8, 150 and the checked effect must all survive.
  ApplyDaemonOptions(DaemonOptions{}, settings);
  EXPECT_EQ(settings.spnSpeed.Value(), 8);
  EXPECT_EQ(settings.TrackSpeed().Position(), 150);
  EXPECT_TRUE(settings.TrackEffect().checked);
  // The members are given in order: window, delay, speed, no transitions. Values out of range are
  // pulled to the nearest limit and not refused: a delay of 30 becomes 10 and a speed of 1 becomes
  // 3. The delay ends up in spnSpeed, the speed in TrackSpeed.
  ApplyDaemonOptions(DaemonOptions{std::nullopt, 30, 1, true}, settings);
  EXPECT_EQ(settings.spnSpeed.Value(), 10);
  EXPECT_EQ(settings.TrackSpeed().Position(), 3);
  EXPECT_FALSE(settings.TrackEffect().checked);
  // Switching transitions off also disables the speed controls, though a speed was given in the
  // same call.
  EXPECT_FALSE(settings.SpeedControlsEnabled());
}

// Words are matched in exact lower case, so "Fill" and "DatePlace" are errors whose messages list
// the accepted words. A missing value and an empty folder give the same message. A folder with a
// space stays whole, since it arrives as one argument.
TEST(DaemonOptions, LibraryOptions) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> error;
    std::optional<std::string> folder;
    std::optional<FitMode> fit;
    std::optional<CaptionMode> caption;
  };
  const Case cases[] = {
      {{"--root", "--folder", "/home/me/My Photos", "--fit", "fill", "--caption", "date"}, std::nullopt,
       "/home/me/My Photos", FitMode::Fill, CaptionMode::Date},
      {{"-root", "-fit", "stretch", "-caption", "none"}, std::nullopt, std::nullopt, FitMode::Stretch,
       CaptionMode::None},
      {{"--root", "--fit", "Fill"}, "--fit needs fit, fill or stretch", std::nullopt, std::nullopt, std::nullopt},
      {{"--root", "--caption", "place"}, std::nullopt, std::nullopt, std::nullopt, CaptionMode::Place},
      {{"--root", "--caption", "dateplace"}, std::nullopt, std::nullopt, std::nullopt, CaptionMode::DatePlace},
      {{"--root", "--caption", "DatePlace"}, "--caption needs none, name, date, place or dateplace", std::nullopt,
       std::nullopt, std::nullopt},
      {{"--root", "--caption"}, "--caption needs none, name, date, place or dateplace", std::nullopt, std::nullopt,
       std::nullopt},
      {{"--root", "--folder", ""}, "--folder needs a folder", std::nullopt, std::nullopt, std::nullopt},
      {{"--root", "--folder"}, "--folder needs a folder", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const DaemonParse parse = ParseDaemonOptions(c.arguments, std::string("0x400001"));
    EXPECT_TRUE(parse.daemonConventions);
    EXPECT_EQ(parse.error, c.error) << c.arguments.back();
    // After an expected error the options are not compared, and the empty columns of those rows
    // say nothing about them.
    if (c.error) continue;
    EXPECT_EQ(parse.options.folder, c.folder);
    EXPECT_EQ(parse.options.fit, c.fit);
    EXPECT_EQ(parse.options.caption, c.caption);
  }
}

// The folder has three sources in falling rank: the option, the settings file, the daemon's own.
// Fit and caption come from the option or else stay as the file has them.
TEST(DaemonOptions, LibraryFolderComesFromTheCommandLineThenTheFileThenTheDaemon) {
  const std::optional<std::string> daemon = "/home/me/Pictures";
  LibrarySettings fromFile{"/data/photos", false, FitMode::Fit, CaptionMode::Name};
  // The work is done on a copy, so fromFile remains to compare the whole result against.
  LibrarySettings library = fromFile;
  ApplyDaemonLibraryOptions(DaemonOptions{}, library, daemon);
  EXPECT_EQ(library, fromFile) << "the settings file's folder wins over the daemon's";

  DaemonOptions options;
  options.folder = "/mnt/camera";
  options.fit = FitMode::Fill;
  // This goes over the same library object as before, so the caption checked below has survived
  // two calls.
  ApplyDaemonLibraryOptions(options, library, daemon);
  EXPECT_EQ(library.folder, "/mnt/camera");
  EXPECT_EQ(library.fit, FitMode::Fill);
  EXPECT_EQ(library.caption, CaptionMode::Name) << "not given: as the file says";

  // Default settings have no folder, which is what lets the daemon's folder in.
  LibrarySettings none;
  ApplyDaemonLibraryOptions(DaemonOptions{}, none, daemon);
  EXPECT_EQ(none.folder, "/home/me/Pictures");
  LibrarySettings lite;
  ApplyDaemonLibraryOptions(DaemonOptions{}, lite, std::nullopt);
  EXPECT_FALSE(lite.Enabled()) << "no folder anywhere: the program's own pictures";
}

}  // namespace
}  // namespace dalvane::core
