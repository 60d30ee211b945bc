// The show over two monitors side by side: the real program on a private
// 2048 x 768 Xvfb, in a copy that sees the screen as monitors of 1024 pixels
// (Xvfb reports one), read back with XGetImage.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "ListPictures.h"
#include "SaverProcess.h"
#include "XvfbServer.h"
#include "XHelpers.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// How long a state may take to come on a busy machine; waits end as soon as it does.
constexpr auto kPatience = 20000ms;

const fs::path kPictures = DALVANE_TEST_PICTURES;

// The screen as it stands, read once; a 24-bit TrueColor visual.
class Screenshot {
 public:
  // The root's size is asked of the server: the connection's own record
  // of it does not follow a RandR change.
  explicit Screenshot(Display* display) {
    const Box root = RootGeometry(display, DefaultRootWindow(display));
    m_image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(root.width),
                        static_cast<unsigned>(root.height), AllPlanes, ZPixmap);
  }
  ~Screenshot() {
    if (m_image != nullptr) XDestroyImage(m_image);
  }
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool Valid() const { return m_image != nullptr; }
  int Width() const { return m_image->width; }
  core::Pixel At(int x, int y) const { return core::kOpaque | static_cast<core::Pixel>(XGetPixel(m_image, x, y)); }

 private:
  XImage* m_image = nullptr;
};

struct Monitor {
  int left, width, height;
};

// Which list picture (1-4) the monitor shows whole; 0 for none.
int PictureOn(const Screenshot& shot, const Monitor& monitor) {
  return ListPictureShown([&](int x, int y) { return shot.At(monitor.left + x, y); }, monitor.width, monitor.height);
}

bool IsYellow(core::Pixel p) { return core::RedOf(p) > 200 && core::GreenOf(p) > 200 && core::BlueOf(p) < 100; }

// The leftmost and rightmost columns with a yellow pixel in the rows above `rows`.
std::optional<std::pair<int, int>> YellowColumns(const Screenshot& shot, int rows) {
  std::optional<std::pair<int, int>> span;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      if (!IsYellow(shot.At(x, y))) continue;
      if (!span) span = std::pair{x, x};
      span->first = std::min(span->first, x);
      span->second = std::max(span->second, x);
    }
  }
  return span;
}

// The top of the root's stacking order: the show keeps itself there.
Window TopmostWindow(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  const Window top = count > 0 ? children[count - 1] : 0;
  if (children != nullptr) XFree(children);
  return top;
}

constexpr Monitor kLeft{0, 1024, 768};
constexpr Monitor kRight{1024, 1024, 768};

class MonitorsE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    display = server.Connection();
  }
  std::unique_ptr<SaverProcess> StartShow(const fs::path& pictures) {
    WriteSettings(home.Path(), "[Config]\nDelay=1\nEffects=False\nSpeed=300\nImageDir=" + pictures.string() + "\n");
    auto process = std::make_unique<SaverProcess>(DALVANE_SIDE_BY_SIDE_PROGRAM, std::vector<std::string>{"/s"},
                                                  server.Name(), home.Path());
    EXPECT_TRUE(process->Started());
    return process;
  }
  // The list pictures the two monitors show, once both show one.
  std::optional<std::pair<int, int>> BothMonitorsShowPictures(std::chrono::milliseconds timeout) {
    std::optional<std::pair<int, int>> shown;
    WaitUntil(timeout, [&] {
      const Screenshot shot(display);
      if (!shot.Valid() || shot.Width() != 2048) return false;
      const int left = PictureOn(shot, kLeft), right = PictureOn(shot, kRight);
      if (left != 0 && right != 0) shown = std::pair{left, right};
      return shown.has_value();
    });
    return shown;
  }
  // xrandr on the test's server: Xvfb changes its size between modes it knows.
  void Xrandr(const std::vector<std::string>& arguments) {
    SaverProcess xrandr("/usr/bin/xrandr", arguments, server.Name(), home.Path());
    ASSERT_EQ(xrandr.WaitFor(kPatience), std::optional<int>(0)) << xrandr.Stderr();
  }

  XvfbServer server{"2048x768x24"};
  TempFolder home;
  Display* display = nullptr;
};

TEST_F(MonitorsE2ETest, EachMonitorShowsAWholePictureOfItsOwn) {
  auto show = StartShow(kPictures);
  const auto shown = BothMonitorsShowPictures(kPatience);
  ASSERT_TRUE(shown) << "not a whole list picture on each monitor\n" << show->Stderr();
  // The monitors start at different places in the order.
  EXPECT_NE(shown->first, shown->second);
  // Ticks take turns: within a few seconds both monitors have shown something new.
  std::set<int> seenLeft{shown->first}, seenRight{shown->second};
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    if (const auto now = BothMonitorsShowPictures(500ms)) {
      seenLeft.insert(now->first);
      seenRight.insert(now->second);
    }
    return seenLeft.size() > 1 && seenRight.size() > 1;
  })) << seenLeft.size() << " pictures seen on the left monitor, " << seenRight.size() << " on the right";
  ASSERT_TRUE(show->Running()) << show->Stderr();
  PressKey(display, XK_a);
  EXPECT_EQ(show->WaitFor(kPatience), std::optional<int>(0)) << show->Stderr();
}

TEST_F(MonitorsE2ETest, NoticesStandOnThePrimaryMonitor) {
  TempFolder empty;
  auto show = StartShow(empty.Path());
  std::optional<std::pair<int, int>> columns;
  ASSERT_TRUE(WaitUntil(kPatience, [&] {
    const Screenshot shot(display);
    columns = YellowColumns(shot, 768);
    return columns.has_value();
  })) << "no yellow notice; " << show->Stderr();
  // Centred on the left monitor, and nothing of it on the right one.
  EXPECT_LT(columns->second, 1024);
  EXPECT_NEAR((columns->first + columns->second) / 2, 512, 40);
  EXPECT_TRUE(show->Running()) << show->Stderr();
}

TEST_F(MonitorsE2ETest, AMonitorAddedAndRemovedDuringTheShowReLaysItOut) {
  // The show starts on one 1024 x 768 monitor.
  Xrandr({"--newmode", "1024x768", "60", "1024", "1030", "1040", "1050", "768", "770", "772", "774"});
  Xrandr({"--addmode", "screen", "1024x768"});
  Xrandr({"--output", "screen", "--mode", "1024x768"});
  auto show = StartShow(kPictures);
  ASSERT_TRUE(WaitUntil(kPatience, [&] {
    const Screenshot shot(display);
    return shot.Valid() && PictureOn(shot, kLeft) != 0;
  })) << "no list picture on the one monitor; " << show->Stderr();

  // A second monitor comes: the show covers it too, with a whole picture of its own.
  Xrandr({"--output", "screen", "--mode", "2048x768"});
  EXPECT_TRUE(BothMonitorsShowPictures(kPatience)) << "not a whole list picture on each monitor; " << show->Stderr();
  ASSERT_TRUE(show->Running()) << show->Stderr();

  // It goes again: the show window shrinks to the one monitor left, and goes on.
  Xrandr({"--output", "screen", "--mode", "1024x768"});
  int width = 0;
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    const Window window = TopmostWindow(display);
    width = window == 0 ? 0 : RootGeometry(display, window).width;
    return width == 1024;
  })) << "the topmost window is " << width << " pixels wide";
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    const Screenshot shot(display);
    return shot.Valid() && shot.Width() == 1024 && PictureOn(shot, kLeft) != 0;
  })) << "no list picture on the monitor left; " << show->Stderr();
  EXPECT_TRUE(show->Running()) << show->Stderr();
}

}  // namespace
}  // namespace dalvane::e2e
