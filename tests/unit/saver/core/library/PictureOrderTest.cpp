// The no-repeat order: rounds, pictures that arrive late, and a round kept
// across a restart.
#include "saver/core/library/PictureOrder.h"
#include "saver/core/library/OrderFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

namespace dalvane::core {
namespace {

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("p" + std::to_string(i) + ".jpg");
  return names;
}

std::vector<std::string> Take(PictureOrder& order, int count) {
  std::vector<std::string> taken;
  for (int i = 0; i < count; ++i) {
    std::optional<std::string> next = order.Next();
    if (!next) break;
    order.MarkShown(*next);
    taken.push_back(*next);
  }
  return taken;
}

std::set<std::string> AsSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

TEST(PictureOrder, EachRoundShowsEveryPictureOnceAndRoundsDoNotJoinOnARepeat) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    fx::SeededRandom random(seed);
    PictureOrder order(random);
    for (std::string& name : Names(7)) order.Add(name);
    order.ScanComplete();
    std::string previous;
    for (int round = 0; round < 4; ++round) {
      const std::vector<std::string> taken = Take(order, 7);
      EXPECT_EQ(AsSet(taken), AsSet(Names(7))) << "seed " << seed << " round " << round;
      EXPECT_NE(taken.front(), previous) << "a round opened with the picture that closed the last";
      previous = taken.back();
    }
  }
}

TEST(PictureOrder, WaitsForTheScanRatherThanRepeat) {
  fx::SeededRandom random(7);
  PictureOrder order(random);
  EXPECT_EQ(order.Next(), std::nullopt);
  EXPECT_FALSE(order.Exhausted());
  order.Add("a.jpg");
  EXPECT_EQ(order.Next(), "a.jpg");
  EXPECT_EQ(order.Next(), std::nullopt) << "the scan may still find more";
  order.Add("b.jpg");
  EXPECT_EQ(order.Next(), "b.jpg");
  order.ScanComplete();
  EXPECT_EQ(AsSet(Take(order, 2)), (std::set<std::string>{"a.jpg", "b.jpg"}));
}

TEST(PictureOrder, EmptyLibraryIsExhaustedOnceTheScanEnds) {
  fx::SeededRandom random(1);
  PictureOrder order(random);
  order.ScanComplete();
  EXPECT_TRUE(order.Exhausted());
  EXPECT_EQ(order.Next(), std::nullopt);
}

TEST(PictureOrder, RoundGoesOnAfterARestartWithNewPicturesAndWithoutGoneOnes) {
  fx::SeededRandom random(11);
  PictureOrder before(random);
  for (std::string& name : Names(6)) before.Add(name);
  before.ScanComplete();
  const std::vector<std::string> shown = Take(before, 3);
  const std::string saved = before.Save("/home/me/Pictures");

  // After the restart p0 has gone and p6 is new.
  PictureOrder after(random);
  after.Restore(saved, "/home/me/Pictures");
  std::vector<std::string> now = Names(7);
  now.erase(now.begin());
  for (std::string& name : now) after.Add(name);
  after.ScanComplete();

  std::set<std::string> rest = AsSet(now);
  for (const std::string& name : shown) rest.erase(name);
  EXPECT_EQ(AsSet(Take(after, static_cast<int>(rest.size()))), rest);
  // Then a full round of what is there now.
  EXPECT_EQ(AsSet(Take(after, 6)), AsSet(now));
}

TEST(PictureOrder, RestoreIgnoresAnotherFolderAndForeignText) {
  for (const std::string_view text : {std::string_view("dalvane picture order 1\n/other\n"),
                                      std::string_view("something else\n/pics\n"), std::string_view("")}) {
    fx::SeededRandom random(3);
    PictureOrder source(random);
    source.Add("a.jpg");
    source.ScanComplete();
    source.MarkShown(*source.Next());
    std::string saved = source.Save("/other");
    PictureOrder order(random);
    order.Restore(text.empty() ? saved : text, "/pics");
    order.Add("a.jpg");
    EXPECT_EQ(order.Next(), "a.jpg") << text;
  }
}

TEST(PictureOrder, RestoreSkipsDamagedLines) {
  fx::SeededRandom random(5);
  PictureOrder order(random);
  const std::string hash = [] {
    char hex[17];
    const auto end = std::to_chars(hex, hex + 16, TextHash("a.jpg"), 16).ptr;
    return std::string(hex, end);
  }();
  order.Restore("dalvane picture order 1\r\n/pics\r\nzz\r\n\r\n" + hash + "\r\n12345678901234567890\r\n", "/pics");
  order.Add("a.jpg");
  order.Add("b.jpg");
  EXPECT_EQ(order.Next(), "b.jpg") << "a.jpg was shown before the restart";
}

}  // namespace
}  // namespace dalvane::core

namespace dalvane::core {
namespace {

TEST(OrderFile, KeepsOneRoundPerFolderInTheStateFolder) {
  namespace fs = std::filesystem;
  const fs::path state = fs::temp_directory_path() / "dalvane-library-order" / "dalvane";
  fs::remove_all(state.parent_path());
  const fs::path pictures = OrderFilePath(state, "/home/me/Pictures");
  const fs::path other = OrderFilePath(state, "/home/me/Other");
  EXPECT_NE(pictures, other);
  EXPECT_EQ(pictures.parent_path(), state);
  EXPECT_EQ(LoadOrderFile(pictures), "") << "nothing saved yet";
  ASSERT_TRUE(SaveOrderFile(pictures, "round one\n")) << "the state folder is made on the way";
  ASSERT_TRUE(SaveOrderFile(pictures, "round two\n"));
  EXPECT_EQ(LoadOrderFile(pictures), "round two\n");
  EXPECT_EQ(LoadOrderFile(other), "");
  fs::remove_all(state.parent_path());
}

}  // namespace
}  // namespace dalvane::core
