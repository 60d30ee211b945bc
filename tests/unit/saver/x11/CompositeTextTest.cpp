// The show's text laid over X windows and pixmaps with XRender, on private
// Xvfb servers: the pixels read back are the ones the Wayland screens blend
// in their own buffers, nothing lands outside the clip, and on a display of
// 256 colours the yellow notice still shows yellow on black.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "XHelpers.h"
#include "XvfbServer.h"
#include "saver/posix/TextRasterizer.h"
#include "saver/x11/CompositeText.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace dalvane::x11 {
namespace {

constexpr int kWidth = 320, kHeight = 48;
constexpr std::uint32_t kGround = 0x405060;  // a ground that is neither black nor white

// The pixels the Wayland screens make of the same text over the same ground.
std::vector<std::uint32_t> BlendedInSoftware(const posix::TextBitmap& text, fx::Point at, const fx::Rect& clip,
                                             std::uint32_t ground) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight, ground);
  posix::BlendOver(text, at, {pixels.data(), kWidth, kHeight, kWidth}, clip);
  return pixels;
}

std::uint32_t Packed(const e2e::Rgb& rgb) {
  return static_cast<std::uint32_t>(rgb.red << 16 | rgb.green << 8 | rgb.blue);
}

class CompositeTextTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.Ready()) GTEST_SKIP() << "no Xvfb";
    display = server.Connection();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = kGround;
    window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
  }

  std::vector<std::uint32_t> Read(Drawable drawable) {
    std::vector<std::uint32_t> pixels;
    for (const e2e::Rgb& rgb : e2e::ReadArea(display, drawable, {0, 0, kWidth, kHeight})) pixels.push_back(Packed(rgb));
    return pixels;
  }

  e2e::XvfbServer server{"1024x768x24"};
  Display* display = nullptr;
  Window window = 0;
  posix::TextRasterizer text;
  const posix::TextBitmap line =
      text.Render("Caption 日本の桜 مرحبا \U0001F600", {core::Face::PhotoCaption, 24}, core::kWhiteColour);
};

TEST_F(CompositeTextTest, AWindowShowsThePixelsTheBuffersGet) {
  ASSERT_GT(line.width, 0);
  const fx::Rect all{0, 0, kWidth, kHeight};
  ASSERT_TRUE(CompositeText(display, window, DefaultVisual(display, 0), line, {6, 8}, all));
  XSync(display, False);
  EXPECT_EQ(Read(window), BlendedInSoftware(line, {6, 8}, all, kGround));
}

TEST_F(CompositeTextTest, APixmapDoesToo) {
  const Pixmap pixmap = XCreatePixmap(display, window, kWidth, kHeight, DefaultDepth(display, 0));
  const GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XSetForeground(display, gc, kGround);
  XFillRectangle(display, pixmap, gc, 0, 0, kWidth, kHeight);
  const fx::Rect all{0, 0, kWidth, kHeight};
  // Partly off the pixmap's left and top edges.
  ASSERT_TRUE(CompositeText(display, pixmap, DefaultVisual(display, 0), line, {-20, -6}, all));
  EXPECT_EQ(Read(pixmap), BlendedInSoftware(line, {-20, -6}, all, kGround));
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
}

TEST_F(CompositeTextTest, NothingChangesOutsideTheClip) {
  const fx::Rect clips[] = {{40, 10, 120, 30}, {0, 0, 30, kHeight}, {200, 0, 400, 100}, {50, 50, 60, 60}};
  for (const fx::Rect& clip : clips) {
    XClearWindow(display, window);
    ASSERT_TRUE(CompositeText(display, window, DefaultVisual(display, 0), line, {6, 8}, clip));
    XSync(display, False);
    EXPECT_EQ(Read(window), BlendedInSoftware(line, {6, 8}, clip, kGround))
        << clip.left << "," << clip.top << " " << clip.right << "," << clip.bottom;
  }
}

// The 256-colour notice: XRender finds an indexed format for the
// PseudoColor visual and picks each pixel from its colour cube. Full ink is
// pure yellow, no ink stays black, and the edges are darker yellows or the
// cube's dark greys, never another hue.
TEST(CompositeTextOn256Colours, TheNoticeIsYellowOnBlack) {
  e2e::XvfbServer server{"1024x768x8"};
  if (!server.Ready()) GTEST_SKIP() << "no Xvfb";
  Display* display = server.Connection();
  ASSERT_EQ(DefaultVisual(display, 0)->c_class, PseudoColor);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, 0);
  const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                      &attributes);
  XMapWindow(display, window);
  XSync(display, False);

  posix::TextRasterizer text;
  const posix::TextBitmap notice =
      text.Render("Your system is running in 256 Colors.", {core::Face::Notice, 16}, core::kYellowColour);
  const fx::Rect all{0, 0, kWidth, kHeight};
  ASSERT_TRUE(CompositeText(display, window, DefaultVisual(display, 0), notice, {10, 10}, all));
  XSync(display, False);
  const std::vector<e2e::Rgb> seen = e2e::ReadArea(display, window, {0, 0, kWidth, kHeight});
  const std::vector<std::uint32_t> wanted = BlendedInSoftware(notice, {10, 10}, all, core::kBlackColour);
  int full = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const e2e::Rgb& rgb = seen[i];
    if (wanted[i] == core::kYellowColour) {
      ++full;
      EXPECT_EQ(Packed(rgb), core::kYellowColour) << i;
    } else if (wanted[i] == core::kBlackColour) {
      EXPECT_EQ(Packed(rgb), core::kBlackColour) << i;
    } else {
      EXPECT_EQ(rgb.red, rgb.green) << i;
      EXPECT_LE(rgb.blue, rgb.red) << i;
    }
  }
  EXPECT_GT(full, 50);
}

}  // namespace
}  // namespace dalvane::x11
