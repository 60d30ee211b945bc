// The X front end's pacing on a private Xvfb: the clock waits until the
// wake-up tick of the time asked for, the server's events cut a wait short,
// drawing is on the screen while the thread sleeps, and a show transition at
// the default speed lasts its nominal time.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "XvfbServer.h"
#include "effects/BlockCopier.h"
#include "effects/RunEffect.h"
#include "saver/x11/X11Canvas.h"
#include "saver/x11/X11EventQueue.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>

namespace dalvane::x11 {
namespace {

using std::chrono::milliseconds;

// The middle one of an odd number of durations.
fx::PaceTime Median(std::vector<fx::PaceTime> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

class X11Pacing : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.Ready()) GTEST_SKIP() << "no Xvfb";
    display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XSync(display, False);
  }
  void TearDown() override {
    if (display != nullptr) XCloseDisplay(display);
  }
  // Takes the window's own notices out, so the queue holds only what a test sends.
  void DrainQueue() {
    XSync(display, False);
    while (XPending(display) > 0) {
      XEvent skipped;
      XNextEvent(display, &skipped);
    }
  }

  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
  e2e::XvfbServer server{"1024x768x24"};
  Display* display = nullptr;
  Window window = 0;
};

// Never before the tick, and no later than a plain sleep to a tick, give or
// take half a tick: a clock that slept to a later tick would be a whole tick
// behind. A loaded machine runs both late alike, so the test compares them.
TEST_F(X11Pacing, WaitsUntilTheWakeTickAfterTheDueTime) {
  X11PaceClock clock(display);
  std::vector<fx::PaceTime> lateness;
  std::vector<fx::PaceTime> plainLateness;
  for (int i = 0; i < 11; ++i) {
    const fx::PaceTime due = clock.Now() + milliseconds(7);
    clock.WaitUntil(due);
    const fx::PaceTime woke = clock.Now();
    EXPECT_GE(woke, fx::WakeTickFor(due));
    lateness.push_back(woke - fx::WakeTickFor(due));
    // The same wait as a plain sleep: how late this machine runs a thread now.
    const fx::PaceTime tick = fx::WakeTickFor(clock.Now() + milliseconds(7));
    std::this_thread::sleep_for(tick - clock.Now());
    plainLateness.push_back(clock.Now() - tick);
  }
  EXPECT_LT(Median(lateness), Median(plainLateness) + fx::kWakeInterval / 2);
}

TEST_F(X11Pacing, AnEventFromTheServerEndsTheWaitAndWaitsInTheQueue) {
  X11PaceClock clock(display);
  DrainQueue();
  const std::string name = server.Name();
  const Window target = window;
  auto sender = std::async(std::launch::async, [name, target] {
    std::this_thread::sleep_for(milliseconds(100));
    Display* other = XOpenDisplay(name.c_str());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.format = 32;
    XSendEvent(other, target, False, NoEventMask, &event);
    XCloseDisplay(other);
  });
  const fx::PaceTime start = clock.Now();
  clock.WaitUntil(start + milliseconds(3000));
  const fx::PaceTime woke = clock.Now();
  sender.get();
  EXPECT_LT(woke - start, milliseconds(1500));
  EXPECT_GT(XEventsQueued(display, QueuedAlready), 0);
}

// Between sleeps the queue reads the server at most once a millisecond, but
// it does read it: a key press sent meanwhile is found at once.
TEST_F(X11Pacing, APeekFindsAKeyPressTheServerSentMeanwhile) {
  X11EventQueue queue(display, [] { return false; });
  DrainQueue();
  EXPECT_FALSE(queue.Peek(0, fx::msg::kMouseWheel));
  Display* other = XOpenDisplay(server.Name().c_str());
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.window = window;
  XSendEvent(other, window, False, NoEventMask, &event);
  XSync(other, False);
  XCloseDisplay(other);
  const auto start = std::chrono::steady_clock::now();
  std::optional<fx::Message> found;
  while (!found && std::chrono::steady_clock::now() - start < milliseconds(500)) {
    found = queue.Peek(0, fx::msg::kMouseWheel);
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(found->number, fx::msg::kKeyDown);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(100));
  EXPECT_TRUE(queue.Peek(fx::msg::kKeyDown, fx::msg::kKeyDown));  // still waiting
}

TEST_F(X11Pacing, DrawingIsOnTheScreenWhileTheThreadSleeps) {
  X11PaceClock clock(display);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
  XFillRectangle(display, window, gc, 0, 0, 8, 8);  // buffered, not sent yet
  const std::string name = server.Name();
  const Window target = window;
  auto reader = std::async(std::launch::async, [name, target] {
    std::this_thread::sleep_for(milliseconds(150));
    Display* other = XOpenDisplay(name.c_str());
    XImage* image = XGetImage(other, target, 0, 0, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
    if (image != nullptr) XDestroyImage(image);
    XCloseDisplay(other);
    return pixel;
  });
  clock.WaitUntil(clock.Now() + milliseconds(400));
  EXPECT_EQ(reader.get() & 0xFFFFFF, 0xFFFFFFu);
  XFreeGC(display, gc);
}

// Speed 150 with the show's own canvases, queue and clock: 1024 x 768 as
// counted, and a 1920 x 1080 frame (2.6 times the blocks) scaled as the show
// scales it, in the same time.
TEST_F(X11Pacing, ADefaultSpeedTransitionLastsItsNominalTime) {
  constexpr std::int16_t kSpeed150 = 15100;
  struct Case {
    int width;
    int height;
    fx::PaceScale scale;
  };
  for (const Case& c : {Case{kWidth, kHeight, {}}, Case{1920, 1080, {fx::kXgaGridBlocks}}}) {
    FramePixmap frame(display, window, c.width, c.height);
    DrawableCanvas screen(display, window, c.width, c.height);
    X11EventQueue queue(display, [] { return false; });
    fx::SeededRandom random(1);
    const fx::PaceTime nominal = fx::NominalDuration(std::int64_t{129} * 97 * (kSpeed150 + 1));
    const fx::PaceTime start = queue.Clock().Now();
    fx::RunEffect(1, frame.Canvas(), screen, 8, kSpeed150, 0, 0, queue, random, c.scale);
    XSync(display, False);
    const double seconds = std::chrono::duration<double>(queue.Clock().Now() - start).count();
    const double nominalSeconds = std::chrono::duration<double>(nominal).count();
    std::printf("%dx%d transition: %.3f s, nominal %.3f s\n", c.width, c.height, seconds, nominalSeconds);
    EXPECT_NEAR(seconds, nominalSeconds, nominalSeconds * 0.10) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace dalvane::x11
