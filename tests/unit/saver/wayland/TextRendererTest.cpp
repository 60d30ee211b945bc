// The Wayland show's text: UTF-8 read safely, text measured and drawn only
// inside the area it was given.
#include "saver/wayland/TextRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace dalvane::wayland {
namespace {

TEST(DecodeUtf8, ReadsEveryLengthAndReplacesWhatIsBroken) {
  struct Case {
    const char* text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"ab", U"ab"},
      {"\xc3\xa4", U"\u00e4"},              // two bytes
      {"\xe2\x82\xac", U"\u20ac"},          // three
      {"\xf0\x9f\x93\xb7", U"\U0001F4F7"},  // four
      {"\xc3", U"\uFFFD"},                  // cut short at the end
      {"\xc3(", U"\uFFFD("},                // a lead byte without its continuation
      {"\x80x", U"\uFFFDx"},                // a lone continuation byte
      {"\xff", U"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

class TextRendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200, kHeight = 60;
  static constexpr std::uint32_t kBlack = 0xFF000000u, kYellow = 0xFFFFFF00u;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, kBlack);
  PixelView View(const fx::Rect& clip) { return {pixels.data(), kWidth, {0, 0}, clip}; }
  TextRenderer text;
  const TextStyle style{"Liberation Sans", 16};
};

TEST_F(TextRendererTest, MeasuresLinesThatGrowWithTheirText) {
  const TextMetrics none = text.Measure("", style);
  const TextMetrics one = text.Measure("W", style);
  const TextMetrics two = text.Measure("WW", style);
  EXPECT_EQ(none.width, 0);
  EXPECT_GT(one.width, 0);
  EXPECT_GT(two.width, one.width);
  EXPECT_GE(one.height, 16);
  EXPECT_LT(one.height, 32);
  EXPECT_GT(one.ascent, 0);
  EXPECT_LT(one.ascent, one.height);
}

// Glyphs land inside the measured box, and never outside the view's clip,
// even when the text runs past it.
TEST_F(TextRendererTest, DrawsInsideItsBoxAndItsClipOnly) {
  const TextMetrics metrics = text.Measure("Hello", style);
  text.Draw(View({0, 0, kWidth, kHeight}), {10, 5}, "Hello", style, kYellow);
  int inked = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pixels[y * kWidth + x] == kBlack) continue;
      ++inked;
      EXPECT_GE(x, 10);
      EXPECT_LE(x, 10 + metrics.width);
      EXPECT_GE(y, 5);
      EXPECT_LT(y, 5 + metrics.height);
    }
  }
  EXPECT_GT(inked, 20);
  std::fill(pixels.begin(), pixels.end(), kBlack);
  const fx::Rect clip{20, 10, 40, 20};
  text.Draw(View(clip), {0, 0}, "WWWWWWWWWWWWWWWWWWWWWWWW", style, kYellow);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      if (!inside) {
        EXPECT_EQ(pixels[y * kWidth + x], kBlack) << x << "," << y;
      }
    }
  }
}

// A character the first font lacks still draws, from a font fontconfig adds.
TEST_F(TextRendererTest, FallsBackForCharactersTheFontLacks) {
  EXPECT_GT(text.Measure("\xe2\x88\x9e\xe2\x88\x91", style).width, 0);  // infinity, sum
}

}  // namespace
}  // namespace dalvane::wayland
