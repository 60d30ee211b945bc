/*
 * Pins down the order in which a show takes its pictures and patterns. Scripted draws make the
 * shuffles predictable and record the range asked for at each draw, while seeded generators check
 * that nothing is lost or doubled over many shows. Other tests walk the two cursors through
 * closing turns, wrap-around and a new start. Positions count from 1 throughout, whereas draws and
 * the vectors compared here count from 0.
 */
#include "saver/core/pictures/PictureList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "tests/unit/saver/core/Fakes.h"

namespace dalvane::core {
namespace {

using testing::ScriptedRandom;

std::vector<int> EffectOrder(const PictureList& list) {
  std::vector<int> order;
  for (int i = 1; i <= PictureList::kPatternCount; ++i) order.push_back(list.EffectAt(i));
  return order;
}

std::vector<std::string> Names(const PictureList& list, int last) {
  std::vector<std::string> names;
  for (int k = 1; k <= last; ++k) names.push_back(list.Name(k));
  return names;
}

TEST(PictureList, StartsFilledInOrder) {
  const PictureList list;
  EXPECT_EQ(list.Name(1), "dalvane01.jpg");
  EXPECT_EQ(list.Name(7), "dalvane07.jpg");
  EXPECT_EQ(list.Caption(7), "7");
  EXPECT_EQ(list.Name(20), "dalvane20.jpg");
  EXPECT_EQ(list.Caption(20), "20");
  // The table names 20 pictures, but only the first 4 take part in a show.
  EXPECT_EQ(list.PictureCount(), 4);
  std::vector<int> identity(36);
  std::iota(identity.begin(), identity.end(), 1);
  EXPECT_EQ(EffectOrder(list), identity);
  EXPECT_THROW(list.Name(0), std::out_of_range);
  EXPECT_THROW(list.Name(21), std::out_of_range);
}

TEST(PictureList, ShufflesDrawPartnersFromTheFixedRanges) {
  PictureList list;
  ScriptedRandom random({});
  list.StartShow(random);
  // Each of the 36 pattern steps draws from the full 36, not from a range that shrinks with i, and
  // the 4 picture steps follow, each drawing from 4. Another range or order would give a different
  // show for the same random numbers.
  std::vector<std::uint32_t> expected(36, 36);
  expected.insert(expected.end(), 4, 4);
  EXPECT_EQ(random.ranges, expected);
}

TEST(PictureList, PatternShuffleSwapsDownFromTheLastPosition) {
  PictureList list;
  // Draws give partners 1 (for i = 36), 36 (for i = 35), then i with itself.
  std::deque<std::uint32_t> draws{0, 35};
  // Draw i - 1 picks position i itself: 33 for i = 34, down to 0 for i = 1.
  for (int i = 34; i >= 1; --i) draws.push_back(static_cast<std::uint32_t>(i - 1));
  ScriptedRandom random(draws);
  list.RandomIt1(random);
  // Swap 36<->1 gives [36 .. 1], then 35<->36 moves 1 to position 35 and 35 to 36.
  std::vector<int> expected(36);
  std::iota(expected.begin(), expected.end(), 1);
  expected[0] = 36;
  expected[34] = 1;
  expected[35] = 35;
  EXPECT_EQ(EffectOrder(list), expected);
}

TEST(PictureList, PictureShuffleMovesPairsWithinTheFirstFour) {
  PictureList list;
  // k = 4 swaps with 1, k = 3 with 4, k = 2 and k = 1 stay.
  ScriptedRandom random({0, 3, 1, 0});
  // Step by step: 1 2 3 4 becomes 4 2 3 1, then 4 2 1 3, and the last two draws change nothing.
  list.RandomIt2(random);
  EXPECT_EQ(Names(list, 4),
            (std::vector<std::string>{"dalvane04.jpg", "dalvane02.jpg", "dalvane01.jpg", "dalvane03.jpg"}));
}

TEST(PictureList, SeededShowsStayPermutationsWithPairsKept) {
  PictureList list;
  const PictureList untouched;
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    fx::SeededRandom random(seed);
    list.StartShow(random);  // each show starts from the order the last one left
    std::vector<int> order = EffectOrder(list);
    std::sort(order.begin(), order.end());
    // Sorted, the order must be 1 to 36 again; a lost or doubled pattern would show as a
    // difference.
    EXPECT_EQ(order, EffectOrder(untouched)) << "seed " << seed;
    std::vector<std::string> firstFour = Names(list, 4);
    std::sort(firstFour.begin(), firstFour.end());
    EXPECT_EQ(firstFour, Names(untouched, 4)) << "seed " << seed;
    for (int k = 1; k <= PictureList::kTableSize; ++k) {
      // Rebuilds the name from the caption, 7 giving dalvane07.jpg, so a shuffle that moved one
      // without the other fails here.
      EXPECT_EQ(list.Name(k), "dalvane" + std::string(list.Caption(k).size() == 1 ? "0" : "") +
                                  list.Caption(k) + ".jpg");
      if (k > 4) {
        EXPECT_EQ(list.Name(k), untouched.Name(k));
      }
    }
  }
}

TEST(PictureList, ClosingTurnFallsOnEveryFifthTick) {
  PictureList list;
  ScriptedRandom random({});
  list.StartShow(random);
  std::vector<std::string> shown{list.TakeNextPicture()};  // the show start's picture
  for (int tick = 1; tick <= 15; ++tick) {
    // Asked before each take, as a closing turn stands in for a picture. The start's picture
    // counts toward the first round, so closings fall on ticks 4, 9 and 14, and the tick after
    // each begins again at the first picture.
    if (list.ClosingDue()) {
      list.TakeClosingTurn();
      shown.push_back("closing");
    } else {
      shown.push_back(list.TakeNextPicture());
    }
  }
  // Read from the list after the run, so the test holds whatever order the shuffle gave.
  const std::string a = list.Name(1), b = list.Name(2), c = list.Name(3), d = list.Name(4);
  EXPECT_EQ(shown, (std::vector<std::string>{a, b, c, d, "closing", a, b, c, d, "closing", a, b, c, d,
                                             "closing", a}));
}

TEST(PictureList, PatternCursorWrapsAfterThirtySixPaints) {
  PictureList list;
  fx::SeededRandom random(7);
  list.StartShow(random);
  std::vector<int> painted;
  // Two paints more than there are patterns: 36 make a full pass, and the last two must repeat its
  // beginning.
  for (int paint = 0; paint < 38; ++paint) painted.push_back(list.TakeNextEffect());
  const std::vector<int> order = EffectOrder(list);
  EXPECT_TRUE(std::equal(order.begin(), order.end(), painted.begin()));
  EXPECT_EQ(painted[36], order[0]);
  EXPECT_EQ(painted[37], order[1]);
}

TEST(PictureList, ShowStartResetsBothCursors) {
  PictureList list;
  fx::SeededRandom random(3);
  list.StartShow(random);
  // Moves both cursors off 1, by different amounts, so the second start has something to reset.
  list.TakeNextPicture();
  list.TakeNextEffect();
  list.TakeNextEffect();
  list.StartShow(random);
  EXPECT_EQ(list.PicturePos(), 1);
  EXPECT_EQ(list.EffectPos(), 1);
}

}  // namespace
}  // namespace dalvane::core
