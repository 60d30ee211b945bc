// Cutting a caption to its room, and where the caption bar stands.
#include "saver/core/show/Captions.h"

#include <gtest/gtest.h>

#include <string>

#include "saver/core/show/ShowText.h"
#include "tests/unit/saver/core/show/RecordingSurface.h"

namespace dalvane::core {
namespace {

// Ten pixels a character; a UTF-8 sequence is one character.
int TenPerCharacter(const std::string& text) {
  int characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters * 10;
}

TEST(Elided, CutsWholeCharactersAndEndsInAnEllipsis) {
  struct Case {
    const char* name;
    std::string text;
    int room;
    std::string expected;
  };
  const std::string ellipsis = "\xE2\x80\xA6";
  const Case cases[] = {
      {"fits", "IMG_0001.jpg", 120, "IMG_0001.jpg"},
      {"fits exactly", "abcd", 40, "abcd"},
      {"one too many", "abcde", 40, "abc" + ellipsis},
      {"long name", "A very long holiday picture name.jpg", 100, "A very lo" + ellipsis},
      // "Ärger über Öl": the umlauts are two bytes each, never split.
      {"two-byte characters", "\xC3\x84rger \xC3\xBC" "ber \xC3\x96l", 50, "\xC3\x84rge" + ellipsis},
      {"cut right after a wide character", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jpg", 30,
       "\xE6\x97\xA5\xE6\x9C\xAC" + ellipsis},
      {"room for the ellipsis alone", "abcdef", 10, ellipsis},
      {"no room at all", "abcdef", 5, ""},
      {"empty", "", 0, ""},
  };
  for (const Case& c : cases) {
    const std::string elided = Elided(c.text, c.room, TenPerCharacter);
    EXPECT_EQ(elided, c.expected) << c.name;
    EXPECT_LE(TenPerCharacter(elided), std::max(c.room, 0)) << c.name;
  }
}

TEST(CaptionBar, StandsOnThePictureRectanglesBottomEdge) {
  // 1280 x 800: black bands of 80 rows; the bar stands on row 720.
  const CaptionBar bar = CaptionBarOn({0, 0, 1280, 800}, {0, 80, 1280, 720});
  EXPECT_EQ(bar.bar, (fx::Rect{89, 720 - 56, 1280 - 89, 720}));
  EXPECT_EQ(bar.points, 18);
  EXPECT_EQ(CaptionTextAt({0, 0, 1280, 800}, bar, {100, 20}), (fx::Point{590, 664 + 18}));
  // 1280 x 1024: the picture reaches below the monitor; the bar stays on it.
  EXPECT_EQ(CaptionBarOn({0, 0, 1280, 1024}, {0, -32, 1280, 1056}).bar.bottom, 1024);
}

// The bar: silver, on the picture's bottom edge; its text black, in the
// caption face, centred on the monitor and in the bar, cut to the bar.
TEST(CaptionDrawing, BarIsSilverWithItsTextCentredAndCut) {
  const fx::Rect area{0, 0, 1024, 768};
  const CaptionBar bar = CaptionBarOn(area, area);
  const int pixels = PixelsForPoints(bar.points);
  testing::RecordingSurface surface;
  DrawCaptionBar(surface, area, area, "Mountain lake");
  ASSERT_EQ(surface.fills.size(), 1u);
  EXPECT_EQ(surface.fills[0].area, bar.bar);
  EXPECT_EQ(surface.fills[0].colour, kSilverColour);
  ASSERT_EQ(surface.texts.size(), 1u);
  EXPECT_EQ(surface.texts[0].colour, kBlackColour);
  EXPECT_EQ(surface.texts[0].font.face, Face::Caption);
  EXPECT_EQ(surface.texts[0].font.pixels, pixels);
  EXPECT_EQ(surface.texts[0].at, CaptionTextAt(area, bar, {13 * 7, pixels + 3}));

  surface.texts.clear();
  DrawCaptionBar(surface, area, area, std::string(200, 'x'));
  ASSERT_EQ(surface.texts.size(), 1u);
  EXPECT_LE(surface.MeasureText(surface.texts[0].text, surface.texts[0].font).width, bar.bar.Width());
  EXPECT_EQ(surface.texts[0].text.substr(surface.texts[0].text.size() - 3), "\xE2\x80\xA6");
}

// A photo's caption: its shadow first, black and offset down and right,
// then the text in white; cut so that text and shadow stay in its room.
TEST(CaptionDrawing, PhotoCaptionHasItsShadowAndKeepsToItsRoom) {
  const fx::Rect area{100, 0, 740, 480};  // a second monitor, 640 x 480
  const int pixels = PhotoCaptionPixels(fx::SizeOf(area));
  const int offset = PhotoShadowOffset(pixels);
  testing::RecordingSurface surface;
  DrawPhotoCaption(surface, area, std::string(200, 'y'));
  ASSERT_EQ(surface.texts.size(), 2u);
  const fx::Point at = PhotoCaptionAt(area);
  EXPECT_EQ(surface.texts[0].at, (fx::Point{at.x + offset, at.y + offset}));
  EXPECT_EQ(surface.texts[0].colour, kBlackColour);
  EXPECT_EQ(surface.texts[1].at, at);
  EXPECT_EQ(surface.texts[1].colour, kWhiteColour);
  EXPECT_EQ(surface.texts[0].text, surface.texts[1].text);
  const int width = surface.MeasureText(surface.texts[1].text, surface.texts[1].font).width;
  EXPECT_LE(width + offset, PhotoCaptionRoom(area));
  EXPECT_GT(width + offset + 7, PhotoCaptionRoom(area)) << "cut no shorter than it must be";
  EXPECT_EQ(surface.texts[1].font, (Font{Face::PhotoCaption, pixels}));
  EXPECT_TRUE(surface.fills.empty()) << "no bar";
}

}  // namespace
}  // namespace dalvane::core
