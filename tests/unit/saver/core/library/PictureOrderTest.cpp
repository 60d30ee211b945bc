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

// The order's round through the file's text and back, as a restart takes it.
SavedRound ThroughText(const PictureOrder& order, const std::string& folder) {
  const std::optional<SavedRound> saved =
      ParseOrderText(FormatOrderText(folder, order.Round(), order.ShownHashes(), order.Before()), folder);
  EXPECT_TRUE(saved.has_value()) << testing::PrintToString(folder);
  return saved.value_or(SavedRound{});
}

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

// How few pictures come between two showings of one picture across a
// round's end, over a run of whole rounds.
std::size_t ClosestReturn(const std::vector<std::string>& shown, std::size_t roundSize) {
  std::size_t closest = SIZE_MAX;
  for (std::size_t end = roundSize; end < shown.size(); end += roundSize) {
    for (std::size_t before = end - roundSize; before < end; ++before) {
      for (std::size_t after = end; after < std::min(shown.size(), end + roundSize); ++after) {
        if (shown[before] == shown[after]) closest = std::min(closest, after - before - 1);
      }
    }
  }
  return closest;
}

// A picture at a round's end does not come back at the next one's start:
// at least RoundGapFor(n) others come between, and never A, B, A where
// there are three pictures or more.
TEST(PictureOrder, ANewRoundKeepsTheLastPicturesOfTheRoundBeforeAwayFromItsStart) {
  const std::pair<int, std::size_t> gaps[] = {{2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {11, 5}, {40, 5}};
  for (const auto& [count, gap] : gaps) {
    EXPECT_EQ(RoundGapFor(static_cast<std::size_t>(count)), gap) << count;
    std::size_t closest = SIZE_MAX;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      fx::SeededRandom random(seed);
      PictureOrder order(random);
      for (std::string& name : Names(count)) order.Add(name);
      order.ScanComplete();
      const std::vector<std::string> shown = Take(order, count * 6);
      for (int round = 0; round < 6; ++round) {
        const std::vector<std::string> one(shown.begin() + round * count, shown.begin() + (round + 1) * count);
        ASSERT_EQ(AsSet(one), AsSet(Names(count))) << "each round shows every picture once";
      }
      closest = std::min(closest, ClosestReturn(shown, static_cast<std::size_t>(count)));
    }
    EXPECT_GE(closest, gap) << "pictures between two showings, folder of " << count;
  }
  // A single picture can only come again.
  fx::SeededRandom random(1);
  PictureOrder one(random);
  one.Add("only.jpg");
  one.ScanComplete();
  EXPECT_EQ(Take(one, 3), (std::vector<std::string>{"only.jpg", "only.jpg", "only.jpg"}));
}

// The show stopped on a round's last picture, or just after the next round
// began: after the restart the pictures it ended with still keep away.
TEST(PictureOrder, TheRoundsLastPicturesKeepAwayAfterARestartToo) {
  for (const bool nextRoundBegun : {false, true}) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      fx::SeededRandom random(seed);
      PictureOrder before(random);
      for (std::string& name : Names(7)) before.Add(name);
      before.ScanComplete();
      std::vector<std::string> shown = Take(before, 7);
      // The first of the next round prepared ahead, never shown.
      if (nextRoundBegun) {
        ASSERT_TRUE(before.Next());
      }
      PictureOrder after(random);
      after.Restore(ThroughText(before, "/pics"));
      for (std::string& name : Names(7)) after.Add(name);
      after.ScanComplete();
      const std::vector<std::string> next = Take(after, 7);
      shown.insert(shown.end(), next.begin(), next.end());
      EXPECT_GE(ClosestReturn(shown, 7), RoundGapFor(7)) << "seed " << seed << (nextRoundBegun ? ", begun" : "");
    }
  }
}

// Two monitors: one takes the round's last picture after the other has
// begun the next round. It was shown in the round it came from, and stays
// due in the new one.
TEST(PictureOrder, APictureOfTheRoundBeforeShownLateCountsInItsOwnRound) {
  fx::SeededRandom random(3);
  PictureOrder order(random);
  for (std::string& name : Names(4)) order.Add(name);
  order.ScanComplete();
  Take(order, 3);
  const std::uint64_t firstRound = order.Round();
  const std::optional<std::string> last = order.Next();  // prepared for the second monitor
  const std::optional<std::string> first = order.Next();  // the first monitor's, of round 2
  ASSERT_TRUE(last && first);
  EXPECT_EQ(order.Round(), firstRound + 1);
  EXPECT_TRUE(order.MarkShown(*first));
  EXPECT_FALSE(order.MarkShown(*last)) << "shown in the round before, no line of this one";
  const std::vector<std::uint64_t> saved = order.ShownHashes();
  EXPECT_EQ(saved, std::vector<std::uint64_t>{TextHash(*first)});
  std::set<std::string> rest = AsSet(Names(4));
  rest.erase(*first);
  EXPECT_EQ(AsSet(Take(order, 3)), rest) << "the late one still comes in this round";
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
  // After the restart p0 has gone and p6 is new.
  PictureOrder after(random);
  after.Restore(ThroughText(before, "/home/me/Pictures"));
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

// Any folder name a system allows keeps its round: line breaks, a carriage
// return at the end, and the characters used to write the others.
TEST(PictureOrder, RoundOfAFolderWithAnyNameGoesOnAfterARestart) {
  for (const std::string folder : {"/home/me/Pictures", "/home/me/Holiday\r", "/home/me/two\nlines",
                                   "/home/me/\r\n", "/home/me/100%", "/home/me/%0A", "C:\\Users\\me\\Pictures"}) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
      fx::SeededRandom random(seed);
      PictureOrder before(random);
      for (std::string& name : Names(5)) before.Add(name);
      before.ScanComplete();
      const std::vector<std::string> shown = Take(before, 4);
      // After the restart only the one not shown yet is due.
      PictureOrder after(random);
      after.Restore(ThroughText(before, folder));
      for (const std::string& name : shown) after.Add(name);
      after.Add("new.jpg");
      after.ScanComplete();
      EXPECT_EQ(after.Next(), "new.jpg") << testing::PrintToString(folder) << ", seed " << seed;
    }
  }
}

// The folder changing under a round: pictures and folders removed or moved,
// a round after them holding exactly what is there, under its new names.
TEST(PictureOrder, FollowsRemovedAndMovedPicturesAndFolders) {
  fx::SeededRandom random(13);
  PictureOrder order(random);
  for (const char* key : {"a.jpg", "b.jpg", "album/x.jpg", "album/y.jpg", "old/z.jpg", "album2/w.jpg"}) order.Add(key);
  order.ScanComplete();
  std::vector<std::string> shown = Take(order, 6);
  order.Remove("old");                             // a folder
  order.Remove("b.jpg");                           // a picture
  const auto moved = order.Rename("album", "trip");  // a folder: both pictures move, shown as they were
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_TRUE(moved[0].shown && moved[1].shown);
  EXPECT_TRUE(order.Rename("a.jpg", "album2/w.jpg").empty()) << "onto a picture that is there: merged";
  EXPECT_EQ(order.Count(), 3u);
  EXPECT_TRUE(order.RoundDone());
  const std::set<std::string> now{"album2/w.jpg", "trip/x.jpg", "trip/y.jpg"};
  const std::vector<std::uint64_t> saved = order.ShownHashes();
  EXPECT_EQ(std::set<std::uint64_t>(saved.begin(), saved.end()),
            (std::set<std::uint64_t>{TextHash("album2/w.jpg"), TextHash("trip/x.jpg"), TextHash("trip/y.jpg")}));
  EXPECT_EQ(AsSet(Take(order, 3)), now) << "the next round";
  EXPECT_EQ(AsSet(Take(order, 3)), now);
}

// Two shows of one library: what the other saved counts as shown here, and
// a later round of the other's is taken up as it stands.
TEST(PictureOrder, MergesAnotherShowsRound) {
  fx::SeededRandom random(9);
  PictureOrder order(random);
  order.Restore(SavedRound{5, {}, true});
  for (std::string& name : Names(6)) order.Add(name);
  order.ScanComplete();
  const std::vector<std::string> mine = Take(order, 2);
  std::set<std::string> theirs;
  for (const std::string& name : Names(6)) {
    if (theirs.size() < 2 && !AsSet(mine).contains(name)) theirs.insert(name);
  }
  SavedRound other{order.Round(), {}};
  for (const std::string& name : theirs) other.shown.push_back(TextHash(name));
  other.shown.push_back(TextHash("gone.jpg"));
  order.Merge(other);
  EXPECT_FALSE(order.RoundWhole());
  std::set<std::string> rest = AsSet(Names(6));
  for (const std::string& name : mine) rest.erase(name);
  for (const std::string& name : theirs) rest.erase(name);
  EXPECT_EQ(AsSet(Take(order, 2)), rest);
  EXPECT_EQ(order.ShownHashes().size(), 6u) << "what is gone is not kept";

  ASSERT_EQ(order.Round(), 5u);
  order.Merge(SavedRound{4, {TextHash("p0.jpg")}});
  EXPECT_EQ(order.ShownHashes().size(), 6u) << "an older round changes nothing";
  order.Merge(SavedRound{order.Round() + 3, {TextHash("p0.jpg"), TextHash("p1.jpg")}});
  EXPECT_EQ(AsSet(Take(order, 4)), (std::set<std::string>{"p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}));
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
