// A notice's lines, as every screen lays them out.
#include "saver/core/show/ShowText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/saver/core/show/RecordingSurface.h"

namespace dalvane::core {
namespace {

TEST(NoticeLines, SplitAtEachCarriageReturn) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"one line", {"one line"}},
      {"first\rsecond", {"first", "second"}},
      {"ends in a return\r", {"ends in a return"}},
      {"a blank line\r\rbetween", {"a blank line", "", "between"}},
      {"\rstarts blank", {"", "starts blank"}},
      // A line feed is no line break here: the notices' texts use returns alone.
      {"keeps\na feed", {"keeps\na feed"}},
  };
  for (const Case& c : cases) EXPECT_EQ(NoticeLines(c.text), c.lines) << c.text;
}

// The label: black behind the lines, as wide as the widest, each line
// centred in yellow below the one before; at scale 2 the font is twice as
// large and the label with it.
TEST(NoticeLabel, LinesCentredOnABlackLabelSizedToThem) {
  struct Case {
    int scale;
    int pixels;      // the font's
    int lineHeight;  // the surface's line at that size: pixels + 3
  };
  for (const Case& c : {Case{1, 16, 19}, Case{2, 32, 35}}) {
    SCOPED_TRACE(c.scale);
    testing::RecordingSurface surface;
    const Notice notice{"File    /a&b.jpg\rshort", {40, 1}};
    EXPECT_EQ(MeasureNotice(surface, notice.text, c.scale), (fx::Size{16 * 7, 2 * c.lineHeight}));
    DrawNotice(surface, notice, c.scale);
    ASSERT_EQ(surface.fills.size(), 1u);
    EXPECT_EQ(surface.fills[0].area, (fx::Rect{40, 1, 40 + 16 * 7, 1 + 2 * c.lineHeight}));
    EXPECT_EQ(surface.fills[0].colour, kBlackColour);
    ASSERT_EQ(surface.texts.size(), 2u);
    // The text is drawn as it is: "&" is no mnemonic.
    EXPECT_EQ(surface.texts[0].text, "File    /a&b.jpg");
    EXPECT_EQ(surface.texts[0].at, (fx::Point{40, 1}));
    EXPECT_EQ(surface.texts[1].text, "short");
    EXPECT_EQ(surface.texts[1].at, (fx::Point{40 + (16 * 7 - 5 * 7) / 2, 1 + c.lineHeight}));
    for (const auto& text : surface.texts) {
      EXPECT_EQ(text.colour, kYellowColour);
      EXPECT_EQ(text.font.face, Face::Notice);
      EXPECT_EQ(text.font.pixels, c.pixels);
    }
  }
}

}  // namespace
}  // namespace dalvane::core
