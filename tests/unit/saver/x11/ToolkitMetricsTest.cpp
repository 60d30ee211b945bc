// The Linux text measures the notices and captions as the toolkit the X show
// has drawn them with: same widths, same line heights, same baselines, so
// that each one keeps its size and place on the screen.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "XvfbServer.h"
#include "saver/core/show/Captions.h"
#include "saver/core/show/FeedSupply.h"
#include "saver/core/show/ListSupply.h"
#include "saver/core/show/LowColourSupply.h"
#include "saver/core/show/ShowCycle.h"
#include "saver/core/show/ShowText.h"
#include "saver/posix/TextRasterizer.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <memory>
#include <string>
#include <vector>

namespace dalvane::x11 {
namespace {

// The fonts the X show's notice label and captions were drawn in:
// "Arial" as Liberation Sans for the notice, the toolkit's Helvetica
// (fontconfig's "sans") for the captions and the prompt's plain text.
constexpr Fl_Font kToolkitNoticeFont = FL_FREE_FONT;

struct FontPair {
  core::Font font;
  Fl_Font toolkit;
};

std::vector<std::string> ShippedNoticeLines() {
  std::vector<std::string> lines;
  for (const std::string& notice :
       {core::PictureNotice("/usr/share/dalvane/pictures/dalvane07.jpg", core::kReasonNotFound),
        core::PictureNotice("/home/anna/Pictures/Holiday 2019/IMG_4711.jpg", core::kReasonDamaged),
        std::string(core::kLowColourMessage), std::string(core::kPasswordUncheckedNotice),
        std::string(core::kAccountRefusedNotice), std::string(core::kNoRoomForFrameNotice),
        core::NothingToShowNotice("/home/anna/Pictures"), std::string()}) {
    for (const std::string& line : core::NoticeLines(notice)) lines.push_back(line);
  }
  return lines;
}

// The list's captions are the pictures' numbers; a library's are file names.
// (A soft hyphen is the one Latin-1 character they part on: the toolkit
// drew it, Pango rightly hides it inside a line.)
const std::vector<std::string> kCaptions = {
    "1", "7", "12", "IMG_20190712_154233.jpg", "Summer at the lake (2019).jpg", "AVAWAY Tj Wo", "office fjord",
    "P\xC3\xA4ivi ja \xC3\x85sa, N\xC3\xAEmes.jpg", "\xE2\x80\xA6",  // an ellipsis, as an elided caption ends
};

// The caption sizes of the usual screen heights (the bar's text 2.3% of the
// height in points, a photo caption a fortieth of it) and the prompt's.
std::vector<FontPair> CaptionFonts() {
  std::vector<FontPair> fonts;
  for (int height : {480, 600, 768, 800, 1024, 1080, 1200, 1440, 1600, 2160}) {
    const int points = core::CaptionBarOn({0, 0, height * 4 / 3, height}, {0, 0, height * 4 / 3, height}).points;
    fonts.push_back({{core::Face::Caption, core::PixelsForPoints(points)}, FL_HELVETICA});
    fonts.push_back({{core::Face::PhotoCaption, core::PhotoCaptionPixels({height * 4 / 3, height})}, FL_HELVETICA});
  }
  for (int pixels : {12, 14}) {
    fonts.push_back({{core::Face::Prompt, pixels}, FL_HELVETICA});
    fonts.push_back({{core::Face::PromptBold, pixels}, FL_HELVETICA_BOLD});
  }
  return fonts;
}

class ToolkitMetricsTest : public testing::Test {
 protected:
  // The toolkit takes one display for the life of the process.
  static void SetUpTestSuite() {
    server = std::make_unique<e2e::XvfbServer>("1024x768x24");
    if (!server->Ready()) return;
    fl_open_display(server->Connection());
    Fl::set_font(kToolkitNoticeFont, " Liberation Sans");
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    if (!server->Ready()) GTEST_SKIP() << "no Xvfb";
  }

  // Compares every text in the font with the toolkit's measure of it.
  void ExpectSameMeasures(const FontPair& pair, const std::vector<std::string>& texts) {
    fl_font(pair.toolkit, pair.font.pixels);
    for (const std::string& line : texts) {
      const core::TextExtent extent = text.Measure(line, pair.font);
      const auto name = "face " + std::to_string(static_cast<int>(pair.font.face)) + " at " +
                        std::to_string(pair.font.pixels) + " px: \"" + line + "\"";
      EXPECT_EQ(extent.width, static_cast<int>(fl_width(line.c_str()))) << name;
      EXPECT_EQ(extent.height, fl_height()) << name;
      EXPECT_EQ(extent.ascent, fl_height() - fl_descent()) << name;
    }
  }

  static inline std::unique_ptr<e2e::XvfbServer> server;
  posix::TextRasterizer text;
};

TEST_F(ToolkitMetricsTest, NoticeLinesMeasureAsTheyAlwaysHave) {
  ExpectSameMeasures({{core::Face::Notice, 16}, kToolkitNoticeFont}, ShippedNoticeLines());
}

TEST_F(ToolkitMetricsTest, CaptionsMeasureAsTheyAlwaysHave) {
  for (const FontPair& pair : CaptionFonts()) ExpectSameMeasures(pair, kCaptions);
}

}  // namespace
}  // namespace dalvane::x11
