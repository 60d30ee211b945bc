// The slide show as a user meets it: the real program on a private Xvfb,
// driven with XTest and read back with XGetImage.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "SaverProcess.h"
#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <set>

#include "XHelpers.h"

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kPictures = DALVANE_TEST_PICTURES;
// How long a state may take to come on a busy machine; waits end as soon as it does.
constexpr auto kPatience = 20000ms;

bool IsYellow(const Rgb& c) { return c.red > 200 && c.green > 200 && c.blue < 100; }

// Rows of the screen that hold any yellow pixel, sampled every other column.
std::vector<int> YellowRows(Display* display, int width, int height) {
  std::vector<int> rows;
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return rows;
  const Colormap colormap = DefaultColormap(display, DefaultScreen(display));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 2) {
      XColor color{};
      color.pixel = XGetPixel(image, x, y);
      if (color.pixel == BlackPixel(display, DefaultScreen(display))) continue;
      XQueryColor(display, colormap, &color);
      if (IsYellow({color.red >> 8, color.green >> 8, color.blue >> 8})) {
        rows.push_back(y);
        break;
      }
    }
  }
  XDestroyImage(image);
  return rows;
}

// The 1024 x 768 screen shows one of the list pictures.
bool ScreenShowsAListPicture(Display* display) {
  return WindowShowsAListPicture(display, DefaultRootWindow(display), 1024, 768);
}

// The first yellow row of the screen, -1 when there is none.
int FirstYellowRow(Display* display, int width, int height) {
  const std::vector<int> rows = YellowRows(display, width, height);
  return rows.empty() ? -1 : rows.front();
}

class ShowE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    ASSERT_FALSE(home.Path().empty());
    display = server.Connection();
  }
  std::unique_ptr<SaverProcess> StartShow(const fs::path& pictures, const char* extra = "", int delay = 1) {
    WriteSettings(home.Path(), "[Config]\nDelay=" + std::to_string(delay) + "\nSpeed=300\nImageDir=" +
                                   pictures.string() + "\n" + extra);
    auto process = std::make_unique<SaverProcess>(DALVANE_PROGRAM, std::vector<std::string>{"/s"}, server.Name(),
                                                  home.Path());
    EXPECT_TRUE(process->Started());
    return process;
  }

  XvfbServer server{"1024x768x24"};
  TempFolder home;
  Display* display = nullptr;
};

TEST_F(ShowE2ETest, FirstPictureWithinASecondAndAKeyEndsTheShow) {
  auto show = StartShow(kPictures);
  // Within a second of the show's window, however long the program took to start.
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return FindShowWindow(display) != 0; }))
      << "no show window covers the screen; " << show->Stderr();
  EXPECT_TRUE(WaitUntil(1000ms, [&] { return ScreenShowsAListPicture(display); }))
      << "no list picture on the screen within a second; " << show->Stderr();
  ASSERT_TRUE(show->Running()) << show->Stderr();
  PressKey(display, XK_a);
  EXPECT_EQ(show->WaitFor(kPatience), std::optional<int>(0)) << show->Stderr();
}

TEST_F(ShowE2ETest, TenPixelMoveKeepsTheShowElevenEndsIt) {
  MovePointer(display, 500, 500);
  auto show = StartShow(kPictures);
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return ScreenShowsAListPicture(display); })) << show->Stderr();
  MovePointer(display, 510, 490);
  MovePointer(display, 490, 510);
  // Handled, and the show goes on.
  ASSERT_EQ(WaitForQuiet(show->Pid(), kPatience), "") << show->Stderr();
  EXPECT_TRUE(show->Running()) << "a move of 10 pixels ended the show";
  MovePointer(display, 511, 500);
  EXPECT_EQ(show->WaitFor(kPatience), std::optional<int>(0)) << show->Stderr();
}

TEST_F(ShowE2ETest, SecondCopyEndsAtOnceWhileTheFirstRuns) {
  auto first = StartShow(kPictures);
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return ScreenShowsAListPicture(display); })) << first->Stderr();
  SaverProcess second(DALVANE_PROGRAM, {"/s"}, server.Name(), home.Path());
  // Not 0: this copy's show did not start.
  EXPECT_EQ(second.WaitFor(kPatience), std::optional<int>(2)) << second.Stderr();
  EXPECT_EQ(second.Stderr(), "");
  EXPECT_TRUE(first->Running()) << first->Stderr();
}

TEST_F(ShowE2ETest, MissingPicturesShowYellowNoticesFromTheTop) {
  TempFolder empty;
  // A long delay: the notice of the first tick stays up while it is looked at.
  auto show = StartShow(empty.Path(), "", 10);
  // Two lines of 16-pixel text starting at row 1.
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return !YellowRows(display, 1024, 768).empty(); })) << show->Stderr();
  const std::vector<int> rows = YellowRows(display, 1024, 768);
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), 1);
  EXPECT_LT(rows.front(), 12);
  EXPECT_LT(rows.back(), 50);
  EXPECT_TRUE(show->Running()) << show->Stderr();
}

TEST_F(ShowE2ETest, RequiredPasswordWithoutGrabsDoesNotStartTheShow) {
  // Another client holds the keyboard, as an open menu would.
  const Window holder = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(display, holder);
  XSync(display, False);
  ASSERT_EQ(XGrabKeyboard(display, holder, True, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  auto show = StartShow(kPictures, "[Desktop]\nScreenSaveUsePassword=1\n");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(show->WaitFor(kPatience), std::optional<int>(1)) << show->Stderr();
  EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);
  EXPECT_NE(show->Stderr().find("grab"), std::string::npos) << show->Stderr();
  XUngrabKeyboard(display, CurrentTime);
}

// Xwayland and some other servers lack the screen saver extension: the
// show runs there as anywhere and says nothing about it.
TEST(NoSaverExtensionE2ETest, ShowRunsAndEndsWithoutAComplaint) {
  XvfbServer server{"1024x768x24", {"-extension", "MIT-SCREEN-SAVER"}};
  ASSERT_TRUE(server.Ready());
  Display* display = server.Connection();
  int opcode = 0, event = 0, error = 0;
  ASSERT_FALSE(XQueryExtension(display, "MIT-SCREEN-SAVER", &opcode, &event, &error)) << "the server has it";
  TempFolder home;
  WriteSettings(home.Path(), "[Config]\nDelay=1\nImageDir=" + kPictures.string() + "\n");
  SaverProcess show(DALVANE_PROGRAM, {"/s"}, server.Name(), home.Path());
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return ScreenShowsAListPicture(display); })) << show.Stderr();
  PressKey(display, XK_a);
  EXPECT_EQ(show.WaitFor(kPatience), std::optional<int>(0)) << show.Stderr();
  EXPECT_EQ(show.Stderr().find("MIT-SCREEN-SAVER"), std::string::npos) << show.Stderr();
}

class LowColourE2ETest : public ::testing::Test {
 protected:
  XvfbServer server{"1024x768x8"};
  TempFolder home;
  TempFolder pictures;
};

TEST_F(LowColourE2ETest, NoticeAppearsAndNoPictureIsRead) {
  ASSERT_TRUE(server.Ready());
  for (int k = 1; k <= 4; ++k) {
    const std::string name = "dalvane0" + std::to_string(k) + ".jpg";
    fs::copy_file(kPictures / name, pictures.Path() / name);
  }
  const int watcher = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watcher, 0);
  ASSERT_GE(inotify_add_watch(watcher, pictures.Path().c_str(), IN_OPEN | IN_ACCESS), 0);
  WriteSettings(home.Path(), "[Config]\nDelay=1\nImageDir=" + pictures.Path().string() + "\n");
  SaverProcess show(DALVANE_PROGRAM, {"/s"}, server.Name(), home.Path());
  Display* display = server.Connection();
  // Each tick shows the notice one place further down: two more places are
  // two more ticks, in which nothing in the folder may be opened.
  std::set<int> places;
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    if (const int top = FirstYellowRow(display, 1024, 768); top >= 0) places.insert(top);
    return places.size() >= 3;
  })) << "the notice was seen at " << places.size() << " places; " << show.Stderr();
  std::array<char, 4096> events{};
  EXPECT_LE(read(watcher, events.data(), events.size()), 0) << "a picture file was opened";
  close(watcher);
  EXPECT_TRUE(show.Running()) << show.Stderr();
}

}  // namespace
}  // namespace dalvane::e2e
