// The show inside a window another client owns, as a screen saver daemon runs it.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "SaverProcess.h"
#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>

#include "XHelpers.h"

#include <chrono>
#include <thread>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// How long a state may take to come on a busy machine; waits end as soon as it does.
constexpr auto kPatience = 20s;

const fs::path kPictures = DALVANE_TEST_PICTURES;

class HostedShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready());
    display = server.Connection();
    // A window of our own, as a settings program's preview would make.
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 40, 320, 240, 0, 0, 0);
    XSelectInput(display, window, ButtonPressMask);  // we hold the button presses, as a daemon does
    XMapWindow(display, window);
    XSync(display, False);
    WriteSettings(home.Path(), "[Config]\nDelay=1\nSpeed=300\nImageDir=" + kPictures.string() + "\n");
  }

  bool WaitForPicture(std::chrono::milliseconds timeout) {
    return WaitUntil(timeout, [&] { return WindowShowsAListPicture(display, window, 320, 240); });
  }

  XvfbServer server{"1024x768x24"};
  TempFolder home;
  Display* display = nullptr;
  Window window = 0;
};

TEST_F(HostedShowTest, DrawsIntoTheGivenWindowAndEndsOnTerm) {
  SaverProcess show(DALVANE_PROGRAM, {"-window-id", std::to_string(window)}, server.Name(), home.Path());
  EXPECT_TRUE(WaitForPicture(kPatience)) << show.Stderr();
  // Input is the daemon's business: a key press changes nothing.
  PressKey(display, XK_a);
  EXPECT_EQ(WaitForQuiet(show.Pid(), kPatience), "") << show.Stderr();
  EXPECT_TRUE(show.Running()) << show.Stderr();
  kill(show.Pid(), SIGTERM);
  EXPECT_EQ(show.WaitFor(kPatience), std::optional<int>(0)) << show.Stderr();
}

TEST_F(HostedShowTest, RootModeTakesTheDaemonsWindowFromTheEnvironment) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", window);
  setenv("XSCREENSAVER_WINDOW", hex, 1);
  SaverProcess show(DALVANE_PROGRAM, {"--root"}, server.Name(), home.Path());
  unsetenv("XSCREENSAVER_WINDOW");
  EXPECT_TRUE(WaitForPicture(kPatience)) << show.Stderr();
  kill(show.Pid(), SIGTERM);
  EXPECT_EQ(show.WaitFor(kPatience), std::optional<int>(0)) << show.Stderr();
}

TEST_F(HostedShowTest, EndsWhenTheWindowIsDestroyed) {
  SaverProcess show(DALVANE_PROGRAM, {"--window-id", std::to_string(window)}, server.Name(), home.Path());
  ASSERT_TRUE(WaitForPicture(kPatience)) << show.Stderr();
  XDestroyWindow(display, window);
  XSync(display, False);
  EXPECT_EQ(show.WaitFor(kPatience), std::optional<int>(0)) << show.Stderr();
}

TEST_F(HostedShowTest, MissingPicturesGiveAYellowNoticeOnBlack) {
  TempFolder empty;
  WriteSettings(home.Path(), "[Config]\nDelay=1\nImageDir=" + empty.Path().string() + "\n");
  SaverProcess show(DALVANE_PROGRAM, {"--window-id", std::to_string(window)}, server.Name(), home.Path());
  // The notice in yellow, on a window that is black elsewhere.
  int yellow = 0, black = 0;
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    XImage* image = XGetImage(display, window, 0, 0, 320, 240, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    yellow = black = 0;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
        yellow += (pixel >> 16) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) < 100;
        black += pixel == 0;
      }
    }
    XDestroyImage(image);
    return yellow > 50 && black > 320 * 240 * 3 / 4;
  })) << yellow << " yellow and " << black << " black pixels; " << show.Stderr();
  ASSERT_TRUE(show.Running()) << show.Stderr();
  kill(show.Pid(), SIGTERM);
  EXPECT_EQ(show.WaitFor(kPatience), std::optional<int>(0)) << show.Stderr();
}

TEST_F(HostedShowTest, ANameThatIsNoWindowEndsWithAnError) {
  SaverProcess show(DALVANE_PROGRAM, {"--window-id", "0x7fffff0"}, server.Name(), home.Path());
  EXPECT_EQ(show.WaitFor(kPatience), std::optional<int>(1)) << show.Stderr();
  EXPECT_NE(show.Stderr().find("dalvane:"), std::string::npos) << show.Stderr();
}

}  // namespace
}  // namespace dalvane::e2e
