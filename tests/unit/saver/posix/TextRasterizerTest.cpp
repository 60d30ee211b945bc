// The Linux screens' text: captions in any script come out in a font that
// has their characters, shaped and in their own direction; emoji in colour;
// broken UTF-8 is drawn as replacement characters; the measured box and the
// rendered ink agree.
#include "saver/posix/TextRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace dalvane::posix {
namespace {

constexpr core::Font kNotice{core::Face::Notice, 16};
constexpr core::Font kCaption{core::Face::Caption, 22};
constexpr core::Font kLarge{core::Face::PhotoCaption, 32};

std::uint32_t Alpha(std::uint32_t pixel) { return pixel >> 24; }

// How many rows of column x hold ink.
int InkedRows(const TextBitmap& bitmap, int x) {
  int rows = 0;
  for (int y = 0; y < bitmap.height; ++y) rows += bitmap.At(x, y) != 0;
  return rows;
}

// The missing-character box: a frame whose outer columns run the bitmap's
// whole height. No kana has such an outline.
bool LooksLikeABox(const TextBitmap& bitmap) {
  return bitmap.width > 2 && InkedRows(bitmap, 0) * 10 >= bitmap.height * 8 &&
         InkedRows(bitmap, bitmap.width - 1) * 10 >= bitmap.height * 8;
}

class TextRasterizerTest : public testing::Test {
 protected:
  TextRasterizer text;
};

TEST_F(TextRasterizerTest, JapaneseAndChineseComeFromAFontThatHasThem) {
  for (const char* caption : {"日本の桜 さくら.jpg", "中文字幕 春节快乐.png"}) {
    EXPECT_EQ(text.MissingGlyphs(caption, kCaption), 0) << caption;
    EXPECT_GT(text.Render(caption, kCaption, core::kBlackColour).width, 0) << caption;
  }
  // The detector knows a box when it sees one: U+0378 is in no font.
  EXPECT_EQ(text.MissingGlyphs("\u0378", kLarge), 1);
  EXPECT_TRUE(LooksLikeABox(text.Render("\u0378", kLarge, core::kWhiteColour)));
  for (const char* kana : {"の", "さ", "く", "ら"}) {
    EXPECT_FALSE(LooksLikeABox(text.Render(kana, kLarge, core::kWhiteColour))) << kana;
  }
}

TEST_F(TextRasterizerTest, ArabicJoinsItsLettersAndRunsRightToLeft) {
  // Four behs joined: the middle forms are a fraction of the lone letter's width.
  const int alone = text.Measure("\u0628", kLarge).width;
  EXPECT_GT(alone, 0);
  EXPECT_LT(text.Measure("\u0628\u0628\u0628\u0628", kLarge).width, 3 * alone);
  // Lam and alef make one glyph, narrower than the two letters alone: the
  // Latin ligatures are off, the required ones are not.
  EXPECT_LT(text.Measure("\u0644\u0627", kLarge).width,
            text.Measure("\u0644", kLarge).width + text.Measure("\u0627", kLarge).width);
  // Alef, then a flat run of tatweels: read right to left, the tall alef
  // stands at the right end.
  const TextBitmap line = text.Render("\u0627   \u0640\u0640\u0640\u0640\u0640\u0640", kLarge, core::kWhiteColour);
  ASSERT_GT(line.width, 0);
  int tallest = 0;
  for (int x = 1; x < line.width; ++x) tallest = InkedRows(line, x) > InkedRows(line, tallest) ? x : tallest;
  EXPECT_GT(tallest, line.width * 3 / 4);
  EXPECT_EQ(text.MissingGlyphs("مرحبا بالعالم", kCaption), 0);
}

TEST_F(TextRasterizerTest, EmojiKeepTheirOwnColours) {
  const TextBitmap face = text.Render("\U0001F600", kLarge, core::kWhiteColour);
  EXPECT_EQ(text.MissingGlyphs("\U0001F600", kLarge), 0);
  // White text would have red, green and blue equal in every pixel; the
  // smiling face is yellow.
  const bool coloured = std::any_of(face.pixels.begin(), face.pixels.end(), [](std::uint32_t pixel) {
    const int red = (pixel >> 16) & 0xFF, blue = pixel & 0xFF;
    return Alpha(pixel) > 200 && red - blue > 80;
  });
  EXPECT_TRUE(coloured);
}

// A broken sequence is one replacement character a byte; nothing is
// printed, nothing hangs, whatever the bytes.
TEST_F(TextRasterizerTest, BrokenUtf8DrawsReplacementCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::string same;
  };
  const Case cases[] = {
      {"a stray byte", "a\xFF" "b", "a\uFFFD" "b"},
      {"a sequence cut short", "x\xC3", "x\uFFFD"},
      {"a zero byte", std::string("a\0b", 3), "a\uFFFD" "b"},
      {"a lone continuation byte", "\x80", "\uFFFD"},
      {"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
  };
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    EXPECT_EQ(text.Measure(c.text, kNotice).width, text.Measure(c.same, kNotice).width) << c.name;
    EXPECT_EQ(text.MissingGlyphs(c.text, kNotice), 0) << c.name;
    EXPECT_GT(text.Render(c.text, kNotice, core::kYellowColour).width, 0) << c.name;
  }
  std::mt19937 random(29);
  std::string noise(4096, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  EXPECT_GT(text.Measure(noise, kNotice).width, 0);
  EXPECT_GT(text.Render(noise, kNotice, core::kYellowColour).width, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(TextRasterizerTest, EveryLineOfAFaceHasTheFacesHeight) {
  for (const core::Font& font : {kNotice, kCaption, kLarge, core::Font{core::Face::PromptBold, 12}}) {
    const core::TextExtent empty = text.Measure("", font);
    EXPECT_EQ(empty.width, 0);
    EXPECT_GE(empty.height, font.pixels);
    EXPECT_LT(empty.height, 2 * font.pixels);
    EXPECT_GT(empty.ascent, empty.height / 2);
    EXPECT_LT(empty.ascent, empty.height);
    for (const char* line : {"x", "日本の桜", "مرحبا", "\U0001F600", "Ýg"}) {
      const core::TextExtent extent = text.Measure(line, font);
      EXPECT_EQ(extent.height, empty.height) << line;
      EXPECT_EQ(extent.ascent, empty.ascent) << line;
    }
  }
}

// Render puts the ink where Measure says the line is: the render carries the
// same extent, the baseline stands at the ascent even beside a fallback
// font, and two texts drawn side by side at the measured advance make the
// same pixels as the two drawn as one.
TEST_F(TextRasterizerTest, TheInkSitsInTheMeasuredBox) {
  for (const char* line : {"You need to reinstall Dalvane Screensaver.", "日本の桜 さくら.jpg", "مرحبا", ""}) {
    const TextBitmap bitmap = text.Render(line, kNotice, core::kYellowColour);
    const core::TextExtent extent = text.Measure(line, kNotice);
    EXPECT_EQ(bitmap.extent.width, extent.width) << line;
    EXPECT_EQ(bitmap.extent.height, extent.height) << line;
    EXPECT_EQ(bitmap.extent.ascent, extent.ascent) << line;
  }
  const core::TextExtent x = text.Measure("x", kNotice);
  const TextBitmap alone = text.Render("x", kNotice, core::kYellowColour);
  EXPECT_EQ(alone.offset.y + alone.height, x.ascent);  // x sits on the baseline
  EXPECT_GE(alone.offset.x, 0);
  EXPECT_LE(alone.offset.x + alone.width, x.width + 1);
  // The x of "x" and a missing character stands where the x alone does,
  // although the box drawn for the missing one is taller than the font.
  const TextBitmap mixed = text.Render("x\u0378", kNotice, core::kYellowColour);
  int lowestInkOfX = -1;
  for (int y = 0; y < mixed.height; ++y) {
    for (int column = 0; column < mixed.width && mixed.offset.x + column < x.width - 1; ++column) {
      if (mixed.At(column, y) != 0) lowestInkOfX = mixed.offset.y + y;
    }
  }
  EXPECT_EQ(lowestInkOfX, x.ascent - 1);

  struct Pair {
    const char* first;
    const char* second;
  };
  for (const Pair& pair : {Pair{"A", "V"}, Pair{"T", "y"}, Pair{"File", "    cannot be found."}}) {
    constexpr int kWidth = 400, kHeight = 40;
    std::vector<std::uint32_t> whole(kWidth * kHeight, 0xFF000000u), parts = whole;
    const fx::Rect all{0, 0, kWidth, kHeight};
    BlendOver(text.Render(std::string(pair.first) + pair.second, kCaption, core::kWhiteColour), {10, 5},
              {whole.data(), kWidth, kHeight, kWidth}, all);
    BlendOver(text.Render(pair.first, kCaption, core::kWhiteColour), {10, 5}, {parts.data(), kWidth, kHeight, kWidth},
              all);
    const int advance = text.Measure(pair.first, kCaption).width;
    BlendOver(text.Render(pair.second, kCaption, core::kWhiteColour), {10 + advance, 5},
              {parts.data(), kWidth, kHeight, kWidth}, all);
    int worst = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      worst = std::max(worst, std::abs(static_cast<int>(whole[i] & 0xFF) - static_cast<int>(parts[i] & 0xFF)));
    }
    // Where two glyphs' edges share a pixel, blending them one after the
    // other rounds a little differently.
    EXPECT_LE(worst, 2) << pair.first << pair.second;
    EXPECT_EQ(text.Measure(std::string(pair.first) + pair.second, kCaption).width,
              advance + text.Measure(pair.second, kCaption).width) << pair.first << pair.second;
  }
}

TEST_F(TextRasterizerTest, TextIsDrawnInItsColour) {
  const TextBitmap yellow = text.Render("Hello", kNotice, core::kYellowColour);
  ASSERT_GT(yellow.width, 0);
  for (std::uint32_t pixel : yellow.pixels) {
    // Premultiplied yellow: red and green are the alpha, blue is nothing.
    EXPECT_EQ((pixel >> 16) & 0xFF, Alpha(pixel));
    EXPECT_EQ((pixel >> 8) & 0xFF, Alpha(pixel));
    EXPECT_EQ(pixel & 0xFF, 0u);
  }
  EXPECT_TRUE(std::any_of(yellow.pixels.begin(), yellow.pixels.end(), [](auto p) { return Alpha(p) == 255; }));
  // Nothing to see, nothing to draw: a space has a width and no ink.
  const TextBitmap space = text.Render("   ", kNotice, core::kYellowColour);
  EXPECT_EQ(space.width, 0);
  EXPECT_TRUE(space.pixels.empty());
  EXPECT_GT(space.extent.width, 0);
}

}  // namespace
}  // namespace dalvane::posix
