// The rectangle rules as tables: pairs that overlap, touch, nest, or lie
// apart, and rectangles with nothing inside.
#include "effects/Geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace dalvane::fx {
namespace {

struct PairCase {
  std::string name;
  Rect a, b;
  Rect intersection;  // Empty() when they do not meet
  bool meet;
  Rect unionOf;
  bool aContainsB;
};

void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

class RectPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(RectPairTest, IntersectionUnionAndContainment) {
  const PairCase& c = GetParam();
  const Rect common = Intersection(c.a, c.b);
  if (c.intersection.Empty()) {
    EXPECT_TRUE(common.Empty());
  } else {
    EXPECT_EQ(common, c.intersection);
  }
  EXPECT_EQ(Intersection(c.b, c.a).Empty(), common.Empty()) << "symmetric";
  EXPECT_EQ(Meet(c.a, c.b), c.meet);
  EXPECT_EQ(Union(c.a, c.b), c.unionOf);
  EXPECT_EQ(Union(c.b, c.a), c.unionOf) << "symmetric";
  EXPECT_EQ(Contains(c.a, c.b), c.aContainsB);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, RectPairTest,
    ::testing::Values(
        PairCase{"Overlapping", {0, 0, 10, 10}, {5, 5, 20, 15}, {5, 5, 10, 10}, true, {0, 0, 20, 15}, false},
        // Right and bottom are exclusive: rectangles that share an edge share no pixel.
        PairCase{"TouchingEdges", {0, 0, 10, 10}, {10, 0, 20, 10}, {}, false, {0, 0, 20, 10}, false},
        PairCase{"Apart", {0, 0, 10, 10}, {30, 40, 50, 60}, {}, false, {0, 0, 50, 60}, false},
        PairCase{"Nested", {0, 0, 100, 100}, {10, 20, 30, 40}, {10, 20, 30, 40}, true, {0, 0, 100, 100}, true},
        PairCase{"Same", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, true, {1, 2, 3, 4}, true},
        PairCase{"NestedAtTheCorner", {0, 0, 1920, 1080}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, true,
                 {0, 0, 1920, 1080}, true},
        PairCase{"NegativeCoordinates", {-50, -50, 10, 10}, {-10, -20, 5, 30}, {-10, -20, 5, 10}, true,
                 {-50, -50, 10, 30}, false},
        // An empty rectangle covers nothing: it adds nothing to a union and
        // lies in nothing, even where its corners fall inside.
        PairCase{"EmptyInside", {0, 0, 100, 100}, {10, 10, 10, 50}, {}, false, {0, 0, 100, 100}, false},
        PairCase{"InsideOut", {0, 0, 100, 100}, {50, 50, 40, 60}, {}, false, {0, 0, 100, 100}, false}),
    [](const auto& info) { return info.param.name; });

TEST(RectRules, EmptyMeansNoPixel) {
  struct Case {
    Rect r;
    bool empty;
  };
  const Case cases[] = {{{0, 0, 1, 1}, false}, {{0, 0, 0, 5}, true}, {{0, 0, 5, 0}, true},
                        {{5, 5, 4, 9}, true},  {{-3, -3, -1, -1}, false}, {{}, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.Empty(), c.empty) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
  }
}

// Right and bottom are exclusive for a pixel as for a rectangle.
TEST(RectRules, ContainsAPixel) {
  const Rect r{-2, 10, 3, 20};
  struct Case {
    Point p;
    bool inside;
  };
  const Case cases[] = {{{-2, 10}, true}, {{2, 19}, true},  {{0, 15}, true},  {{3, 15}, false},
                        {{0, 20}, false}, {{-3, 15}, false}, {{0, 9}, false}};
  for (const Case& c : cases) EXPECT_EQ(Contains(r, c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(Contains(Rect{5, 5, 5, 9}, Point{5, 5})) << "an empty rectangle holds no pixel";
}

TEST(RectRules, LargestPartOutside) {
  struct Case {
    const char* name;
    Rect r, cover, expected;
  };
  const Case cases[] = {
      {"apart", {0, 0, 10, 10}, {20, 0, 30, 10}, {0, 0, 10, 10}},
      {"covered", {2, 2, 8, 8}, {0, 0, 10, 10}, {}},
      {"left band taken", {0, 0, 100, 50}, {-10, -10, 30, 60}, {30, 0, 100, 50}},
      {"corner taken: right is larger", {0, 0, 100, 100}, {-5, -5, 20, 60}, {20, 0, 100, 100}},
      {"corner taken: below is larger", {0, 0, 100, 100}, {-5, -5, 60, 20}, {0, 20, 100, 100}},
      // A hole in the middle: the widest band beside it, the left first on a tie.
      {"hole", {0, 0, 100, 100}, {40, 40, 60, 60}, {0, 0, 40, 100}},
  };
  for (const Case& c : cases) {
    const Rect part = LargestPartOutside(c.r, c.cover);
    if (c.expected.Empty()) {
      EXPECT_TRUE(part.Empty()) << c.name;
    } else {
      EXPECT_EQ(part, c.expected) << c.name;
      EXPECT_FALSE(Meet(part, c.cover)) << c.name;
      EXPECT_TRUE(Contains(c.r, part)) << c.name;
    }
  }
}

TEST(RectRules, MovedAndSized) {
  EXPECT_EQ(Moved({1, 2, 11, 22}, -1, 3), (Rect{0, 5, 10, 25}));
  EXPECT_EQ(SizeOf({10, 20, 50, 80}), (Size{40, 60}));
}

}  // namespace
}  // namespace dalvane::fx
