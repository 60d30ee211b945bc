// The frame reaches the server's Pixmap whole, pixel for pixel, through the
// shared-memory bands and through the plain upload a remote server gets.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "XvfbServer.h"
#include "saver/x11/X11Canvas.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace dalvane::e2e {
namespace {

// Every row differs from its neighbours, so a band put at the wrong height,
// or read after the next band was copied over it, shows.
core::Image Pattern(int width, int height, int seed) {
  core::Image frame(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      frame.Row(y)[x] = core::MakePixel(static_cast<std::uint8_t>(y + seed), static_cast<std::uint8_t>(x * 3 + seed),
                                        static_cast<std::uint8_t>((y >> 8) * 17 + x / 256 + seed));
    }
  }
  return frame;
}

// The first pixel that differs, as "x,y", or empty when all match.
std::string FirstDifference(Display* display, Drawable pixmap, const core::Image& frame) {
  XImage* image = XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(frame.width),
                            static_cast<unsigned>(frame.height), AllPlanes, ZPixmap);
  if (image == nullptr) return "no image";
  std::string where;
  for (int y = 0; y < frame.height && where.empty(); ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != (frame.At(x, y) & 0xFFFFFF)) {
        where = std::to_string(x) + "," + std::to_string(y);
        break;
      }
    }
  }
  XDestroyImage(image);
  return where;
}

TEST(FramePixmap, UploadsEveryPixelOfEachFrame) {
  XvfbServer server("640x480x24");
  ASSERT_TRUE(server.Ready());
  struct Case {
    std::string connection;  // ":N" shares memory with the server; "unix:N" counts as remote
    int width, height;
  };
  const Case cases[] = {
      {server.Name(), 1920, 1080},       // several bands, the last one short
      {server.Name(), 320, 200},         // the whole frame in one band
      {server.Name(), 40, 9000},         // many thin bands, both halves reused often
      {"unix" + server.Name(), 1000, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    Display* display = XOpenDisplay(c.connection.c_str());
    ASSERT_NE(display, nullptr);
    {
      x11::FramePixmap pixmap(display, DefaultRootWindow(display), c.width, c.height);
      // A second frame through the same pixmap: its bands must not mix with the first's.
      for (int seed : {0, 101}) {
        const core::Image frame = Pattern(c.width, c.height, seed);
        pixmap.Upload(frame);
        EXPECT_EQ(FirstDifference(display, pixmap.Canvas().Target(), frame), "") << "frame " << seed;
      }
    }
    XCloseDisplay(display);
  }
}

}  // namespace
}  // namespace dalvane::e2e
