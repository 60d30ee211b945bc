// Cutting a caption to its room, and where the caption bar stands.
#include "saver/core/show/Captions.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace dalvane::core
