// The X server draws the views of moving photos into the frame Pixmap: the
// same pixels as the client's own renderer would hand over, and nothing
// outside the place and the clip, on a private Xvfb.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "XHelpers.h"
#include "XvfbServer.h"
#include "saver/core/motion/ViewRender.h"
#include "saver/posix/PixmanViews.h"
#include "saver/x11/X11Screen.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>

namespace dalvane::x11 {
namespace {

std::shared_ptr<const core::Image> Texture(int width, int height) {
  auto image = std::make_shared<core::Image>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image->Row(y)[x] = core::MakePixel(static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 7),
                                         static_cast<std::uint8_t>((x + y) * 2));
    }
  }
  return image;
}

TEST(ServerViews, TheServerDrawsWhatTheClientWould) {
  e2e::XvfbServer server{"640x480x24"};
  if (!server.Ready()) GTEST_SKIP() << "no Xvfb";
  Display* display = server.Connection();
  X11Screen screen(display, {320, 240}, false);
  core::Image frame(320, 240, core::MakePixel(30, 60, 90));
  screen.SetFrame(&frame);
  screen.FrameChanged(frame.Bounds());
  const auto photo = Texture(240, 180);
  const core::ViewRect view{7.25, 4.5, 200.4, 150.3};
  const fx::Rect place{40, 20, 248, 176};
  const fx::Rect clip{0, 0, 200, 240};  // the place's right part lies past it
  ASSERT_TRUE(screen.DrawView(photo, view, place, clip));
  // A second view of the same photo: it is not sent again, and lands on the first.
  const core::ViewRect later{8.0, 5.0, 199.0, 149.0};
  ASSERT_TRUE(screen.DrawView(photo, later, place, clip));

  core::Image expected = frame;
  posix::DrawViewWithPixman(*photo, later, expected, place, clip, core::kOpaqueAlpha);
  const std::vector<e2e::Rgb> read =
      e2e::ReadArea(display, static_cast<const DrawableCanvas&>(screen.FrameCanvas()).Target(), {0, 0, 320, 240});
  ASSERT_EQ(read.size(), expected.pixels.size());
  int largest = 0;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const core::Pixel p = expected.pixels[i];
    largest = std::max({largest, std::abs(read[i].red - core::RedOf(p)), std::abs(read[i].green - core::GreenOf(p)),
                        std::abs(read[i].blue - core::BlueOf(p))});
  }
  EXPECT_LE(largest, 1) << "the server's pixman and the client's round alike";
  EXPECT_EQ(read[5 * 320 + 5].red, 30) << "outside the place: the frame as it was";
  EXPECT_EQ(read[100 * 320 + 230].red, 30) << "past the clip: the frame as it was";
  screen.SetFrame(nullptr);
}

}  // namespace
}  // namespace dalvane::x11
