// The idle start hears of the settings file being saved, on real inotify:
// replaced whole as the file store writes it, in a folder made only later,
// and in a folder removed and made again.
#include "saver/idle/SettingsWatch.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>

#include "common/FileStore.h"
#include "tests/unit/common/TempFolder.h"

namespace dalvane::idle {
namespace {

namespace fs = std::filesystem;

// Whether the watch says the file changed within a short while.
bool HeardOf(SettingsWatch& watch) {
  pollfd wait{watch.Descriptor(), POLLIN, 0};
  if (poll(&wait, 1, 2000) <= 0) return false;
  return watch.Changed();
}

// Whether the descriptor stays quiet: nothing wakes the idle start.
bool Quiet(SettingsWatch& watch) {
  pollfd wait{watch.Descriptor(), POLLIN, 0};
  return poll(&wait, 1, 100) == 0;
}

// Takes whatever the last steps made the watch hear.
void Drain(SettingsWatch& watch) {
  while (!Quiet(watch)) watch.Changed();
}

TEST(SettingsWatch, HearsOfASaveAndOfNothingElse) {
  common::test::TempFolder home;
  const fs::path file = home.Path() / "dalvane" / "Dalvane.INI";
  fs::create_directories(file.parent_path());
  SettingsWatch watch(file);
  EXPECT_TRUE(Quiet(watch));
  ASSERT_TRUE(common::ReplaceWholeFile(file, "[Idle]\nMinutes=5\n"));
  EXPECT_TRUE(HeardOf(watch));
  EXPECT_TRUE(Quiet(watch));
  // Another file of the folder (the photo library's order, say) is not the settings.
  ASSERT_TRUE(common::ReplaceWholeFile(file.parent_path() / "other.txt", "x"));
  EXPECT_FALSE(HeardOf(watch));
}

TEST(SettingsWatch, AFolderMadeLaterIsWatchedFromItsMaking) {
  common::test::TempFolder home;
  const fs::path file = home.Path() / "dalvane" / "Dalvane.INI";
  SettingsWatch watch(file);
  // The first save makes the folder, then the file in it.
  ASSERT_TRUE(common::ReplaceWholeFile(file, "[Idle]\nMinutes=5\n"));
  EXPECT_TRUE(HeardOf(watch));
  Drain(watch);
  ASSERT_TRUE(common::ReplaceWholeFile(file, "[Idle]\nMinutes=7\n"));
  EXPECT_TRUE(HeardOf(watch));
}

TEST(SettingsWatch, AFolderRemovedAndMadeAgainIsWatchedAgain) {
  common::test::TempFolder home;
  const fs::path file = home.Path() / "dalvane" / "Dalvane.INI";
  fs::create_directories(file.parent_path());
  SettingsWatch watch(file);
  fs::remove_all(file.parent_path());
  Drain(watch);
  ASSERT_TRUE(common::ReplaceWholeFile(file, "[Idle]\nMinutes=5\n"));
  EXPECT_TRUE(HeardOf(watch));
}

TEST(SettingsWatch, NoFileNoWatch) {
  SettingsWatch watch(std::nullopt);
  EXPECT_LT(watch.Descriptor(), 0);
}

}  // namespace
}  // namespace dalvane::idle
