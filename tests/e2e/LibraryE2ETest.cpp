// The photo library as a user meets it: a folder of the user's own
// pictures, with junk among them, shown by the real program on Xvfb.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "SaverProcess.h"
#include "XHelpers.h"
#include "XvfbServer.h"
#include "resources/generator/JpegWriter.h"
#include "testing/ExifWriter.h"

#include <X11/Xlib.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kWidth = 1024, kHeight = 768;
// How long a state may take to come on a busy machine; waits end as soon as it does.
constexpr auto kPatience = 20000ms;

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// A picture whose left half is one colour and right half another.
std::vector<std::uint8_t> TwoHalves(int width, int height, Rgb left, Rgb right, bool progressive = false) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb& c = x < width / 2 ? left : right;
      samples.insert(samples.end(), {static_cast<std::uint8_t>(c.red), static_cast<std::uint8_t>(c.green),
                                     static_cast<std::uint8_t>(c.blue)});
    }
  }
  return resources::EncodeJpeg({width, height, resources::SampleLayout::Rgb, samples}, {90, progressive});
}

constexpr Rgb kRed{230, 20, 20}, kBlue{20, 20, 230}, kGreen{20, 200, 20};

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.red - b.red) < 40 && std::abs(a.green - b.green) < 40 && std::abs(a.blue - b.blue) < 40;
}

Rgb At(Display* display, int x, int y) { return ReadArea(display, DefaultRootWindow(display), {x, y, 1, 1}).at(0); }

class LibraryE2ETest : public ::testing::Test {
 protected:
  explicit LibraryE2ETest(const std::string& screen = "1024x768x24") : server(screen) {}
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    display = server.Connection();
    // Junk a real library holds: not pictures, damaged pictures, hidden folders.
    std::ofstream(library / "notes.txt") << "not a picture";
    Write(library / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'});
    Write(library / ".thumbnails" / "t.jpg", TwoHalves(64, 48, kGreen, kGreen));
  }
  std::unique_ptr<SaverProcess> StartShow(const std::string& fit = "Fit") {
    WriteSettings(home.Path(), "[Config]\nDelay=10\nSpeed=300\n[Library]\nFolder=" + library.string() +
                                   "\nFit=" + fit + "\n");
    auto process = std::make_unique<SaverProcess>(DALVANE_PROGRAM, std::vector<std::string>{"/s"}, server.Name(),
                                                  home.Path());
    EXPECT_TRUE(process->Started());
    return process;
  }

  XvfbServer server;
  TempFolder home;
  fs::path library = home.Path() / "Photos";
  Display* display = nullptr;
};

TEST_F(LibraryE2ETest, FirstPictureOfAMixedFolderWithinASecond) {
  Write(library / "2023" / "summer" / "IMG_0001.JPG", TwoHalves(1600, 1200, kRed, kBlue));
  Write(library / "2024" / "scan.jpeg", TwoHalves(800, 600, kRed, kBlue, /*progressive=*/true));
  auto show = StartShow();
  // Within a second of the show's window, however long the program took to start.
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return FindShowWindow(display) != 0; }))
      << "no show window covers the screen; " << show->Stderr();
  // Either picture: 4:3 on a 4:3 screen, red on the left, blue on the right.
  EXPECT_TRUE(WaitUntil(1000ms, [&] {
    return Near(At(display, 200, 384), kRed) && Near(At(display, 824, 384), kBlue);
  })) << "no picture within a second; " << show->Stderr();
  ASSERT_TRUE(show->Running()) << show->Stderr();
  PressKey(display, 'a');
  EXPECT_EQ(show->WaitFor(kPatience), std::optional<int>(0)) << show->Stderr();
}

TEST_F(LibraryE2ETest, PhoneHeldUprightShowsUpright) {
  // Stored on its side, red left and blue right, with orientation 6: the
  // camera was turned, so upright the red is at the top.
  const auto stored = TwoHalves(400, 200, kRed, kBlue);
  Write(library / "phone.jpg", test::WithExif(stored, test::ExifSegment({6, "2024:05:01 10:00:00", false})));
  auto show = StartShow();
  // Fit: 384 x 768 in the middle, black bars left and right.
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    return Near(At(display, 512, 200), kRed) && Near(At(display, 512, 568), kBlue);
  })) << "not red above blue; " << show->Stderr();
  EXPECT_TRUE(Near(At(display, 100, 384), {0, 0, 0})) << "a black bar beside the picture";
  EXPECT_TRUE(Near(At(display, 924, 384), {0, 0, 0}));
  PressKey(display, 'a');
  EXPECT_EQ(show->WaitFor(kPatience), std::optional<int>(0)) << show->Stderr();
}

TEST_F(LibraryE2ETest, FolderWithNothingShowableSaysSoOnce) {
  auto show = StartShow();
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    const auto row = ReadArea(display, DefaultRootWindow(display), {0, 1, kWidth, 14});
    return std::any_of(row.begin(), row.end(), [](const Rgb& c) { return c.red > 200 && c.green > 200 && c.blue < 100; });
  })) << "no yellow notice at the top; " << show->Stderr();
  EXPECT_TRUE(show->Running()) << show->Stderr();
}

// A show window mapped over the whole screen, or none.
// A window destroyed between the listing and the look at it reads as not
// mapped (the helpers' error handler passes over its BadWindow).
bool ShowWindowMapped(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  bool mapped = false;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) count = 0;
  for (unsigned i = 0; i < count && !mapped; ++i) {
    XWindowAttributes attributes{};
    mapped = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
             attributes.override_redirect && attributes.width == kWidth && attributes.height == kHeight;
  }
  if (children != nullptr) XFree(children);
  return mapped;
}

std::size_t LineCount(const fs::path& path) {
  std::ifstream in(path);
  return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// A network folder that has stalled (the test copy's opens of its paths
// never answer): the walk is held in a folder of it. A key takes the show
// off the screen at once all the same, and the program ends promptly and
// cleanly, leaving the walk behind. (The decoder held in a read is the
// library's unit tests' case: here which picture it reads first is chance.)
TEST_F(LibraryE2ETest, KeyEndsTheShowAtOnceWhileTheFolderStalls) {
  Write(library / "IMG_0001.jpg", TwoHalves(800, 600, kRed, kBlue));
  Write(library / "never-answers" / "IMG_0002.jpg", TwoHalves(800, 600, kGreen, kGreen));
  const fs::path note = home.Path() / "stalls";
  ::setenv("DALVANE_TEST_STALL", "never-answers", 1);
  ::setenv("DALVANE_TEST_STALL_NOTE", note.c_str(), 1);
  WriteSettings(home.Path(), "[Config]\nDelay=1\nSpeed=300\n[Library]\nFolder=" + library.string() + "\n");
  SaverProcess show(DALVANE_STALLING_FOLDERS_PROGRAM, {"/s"}, server.Name(), home.Path());
  ::unsetenv("DALVANE_TEST_STALL");
  ::unsetenv("DALVANE_TEST_STALL_NOTE");
  ASSERT_TRUE(show.Started());
  ASSERT_TRUE(WaitUntil(2000ms, [&] { return Near(At(display, 200, 384), kRed); })) << show.Stderr();
  ASSERT_TRUE(WaitUntil(3000ms, [&] { return LineCount(note) >= 1; }))
      << "stalls seen: " << LineCount(note) << "\n" << show.Stderr();
  PressKey(display, 'a');
  const auto pressed = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitUntil(1000ms, [&] { return !ShowWindowMapped(display); }))
      << "the show window still on the screen a second after the key";
  const std::chrono::milliseconds onScreen =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
  EXPECT_EQ(show.WaitFor(2s), std::optional<int>(0)) << "after " << onScreen.count() << " ms on screen\n"
                                                      << show.Stderr();
}

// A live folder: a picture copied in during the show comes within a few
// pictures, and one deleted is not seen again.
TEST_F(LibraryE2ETest, PicturesCopiedInOrDeletedDuringTheShowAreFollowed) {
  constexpr Rgb kYellow{230, 220, 20};
  Write(library / "IMG_0001.jpg", TwoHalves(800, 600, kRed, kBlue));
  WriteSettings(home.Path(), "[Config]\nDelay=1\nSpeed=300\n[Library]\nFolder=" + library.string() + "\n");
  SaverProcess show(DALVANE_PROGRAM, {"/s"}, server.Name(), home.Path());
  ASSERT_TRUE(show.Started());
  const auto showing = [&](const Rgb& left, const Rgb& right) {
    return Near(At(display, 200, 384), left) && Near(At(display, 824, 384), right);
  };
  ASSERT_TRUE(WaitUntil(2000ms, [&] { return showing(kRed, kBlue); })) << show.Stderr();

  // Copied as a file manager does: written in place, then closed.
  Write(library / "2024" / "IMG_0002.jpg", TwoHalves(800, 600, kGreen, kRed));
  EXPECT_TRUE(WaitUntil(8000ms, [&] { return showing(kGreen, kRed); })) << "the copied picture, within a few";

  fs::remove(library / "IMG_0001.jpg");
  const fs::path downloaded = library / ".IMG_0003.jpg.part";
  Write(downloaded, TwoHalves(800, 600, kYellow, kBlue));
  fs::rename(downloaded, library / "IMG_0003.jpg");  // as a download ends
  EXPECT_TRUE(WaitUntil(8000ms, [&] { return showing(kYellow, kBlue); })) << "the downloaded picture";
  // Several pictures' time: the deleted one never comes back.
  EXPECT_FALSE(WaitUntil(4000ms, [&] { return showing(kRed, kBlue); })) << "a deleted picture shown";
  ASSERT_TRUE(show.Running()) << show.Stderr();
  PressKey(display, 'a');
  EXPECT_EQ(show.WaitFor(3s), std::optional<int>(0)) << show.Stderr();
}

// As XScreenSaver runs it: inside a window of the daemon's, the folder on
// the command line, or the daemon's own picture folder from its preferences.
class HostedLibraryE2ETest : public LibraryE2ETest {
 protected:
  void SetUp() override {
    LibraryE2ETest::SetUp();
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 40, 320, 240, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    WriteSettings(home.Path(), "[Config]\nDelay=10\nSpeed=300\n");
    Write(library / "IMG_0001.jpg", TwoHalves(800, 600, kRed, kBlue));
  }
  bool ShowsThePicture() {
    return WaitUntil(kPatience, [&] {
      return Near(ReadArea(display, window, {40, 120, 1, 1}).at(0), kRed) &&
             Near(ReadArea(display, window, {280, 120, 1, 1}).at(0), kBlue);
    });
  }
  Window window = 0;
};

TEST_F(HostedLibraryE2ETest, FolderOnTheCommandLineDraws) {
  SaverProcess show(DALVANE_PROGRAM, {"--window-id", std::to_string(window), "--folder", library.string()},
                    server.Name(), home.Path());
  EXPECT_TRUE(ShowsThePicture()) << show.Stderr();
  kill(show.Pid(), SIGTERM);
  EXPECT_TRUE(show.WaitFor(kPatience)) << show.Stderr();
}

TEST_F(HostedLibraryE2ETest, DaemonsPictureFolderIsUsedWithoutOne) {
  std::ofstream(home.Path() / ".xscreensaver")
      << "mode:\tone\nchooseRandomImages:\tTrue\nimageDirectory:\t~/Photos\n";
  SaverProcess show(DALVANE_PROGRAM, {"--window-id", std::to_string(window)}, server.Name(), home.Path());
  EXPECT_TRUE(ShowsThePicture()) << show.Stderr();
  kill(show.Pid(), SIGTERM);
  EXPECT_TRUE(show.WaitFor(kPatience)) << show.Stderr();
}

// Two monitors of different shapes, 4:3 and 2:1, side by side (the test
// copy of the saver sees the screen as heads of 1024 pixels): each is fitted
// a whole picture of its own, with its caption in its own bottom-left corner.
class LibraryMonitorsE2ETest : public LibraryE2ETest {
 protected:
  struct Head {
    int left, width;
  };
  static constexpr Head kFourThree{0, 1024}, kWide{1024, 1536};

  LibraryMonitorsE2ETest() : LibraryE2ETest("2560x768x24") {}

  // A 4:3 picture of two halves, fitted: the full height, centred, bars beside it on the wide head.
  bool ShowsTwoHalves(const Head& head, const Rgb& left, const Rgb& right) {
    const int pictureWidth = kHeight * 4 / 3;
    const int x0 = head.left + (head.width - pictureWidth) / 2;
    const bool halves = Near(At(display, x0 + pictureWidth / 4, 300), left) &&
                        Near(At(display, x0 + pictureWidth * 3 / 4, 300), right);
    const bool bars = x0 == head.left || (Near(At(display, head.left + 50, 300), {0, 0, 0}) &&
                                          Near(At(display, head.left + head.width - 50, 300), {0, 0, 0}));
    return halves && bars;
  }
  // White caption text near the head's bottom-left corner, nowhere near its right.
  bool CaptionBottomLeft(const Head& head) {
    const auto white = [&](int left) {
      const auto area = ReadArea(display, DefaultRootWindow(display), {left, kHeight - 45, 200, 40});
      return std::any_of(area.begin(), area.end(), [](const Rgb& c) { return Near(c, {255, 255, 255}); });
    };
    return white(head.left) && !white(head.left + head.width - 200);
  }
};

TEST_F(LibraryMonitorsE2ETest, EachMonitorShowsAWholePictureFittedToItsOwnShape) {
  Write(library / "IMG_0001.jpg", TwoHalves(1600, 1200, kRed, kBlue));
  Write(library / "IMG_0002.jpg", TwoHalves(1600, 1200, kGreen, kRed));
  WriteSettings(home.Path(), "[Config]\nDelay=30\nSpeed=300\n[Library]\nFolder=" + library.string() +
                                 "\nCaption=Name\n");
  SaverProcess show(DALVANE_SIDE_BY_SIDE_PROGRAM, {"/s"}, server.Name(), home.Path());
  ASSERT_TRUE(show.Started());
  const auto either = [&](const Head& head) {
    return ShowsTwoHalves(head, kRed, kBlue) || ShowsTwoHalves(head, kGreen, kRed);
  };
  EXPECT_TRUE(WaitUntil(kPatience, [&] { return either(kFourThree) && either(kWide); }))
      << "not a whole picture on each monitor; " << show.Stderr();
  // Two pictures, one each: no repeat until both have been shown.
  EXPECT_NE(ShowsTwoHalves(kFourThree, kRed, kBlue), ShowsTwoHalves(kWide, kRed, kBlue));
  EXPECT_TRUE(CaptionBottomLeft(kFourThree));
  EXPECT_TRUE(CaptionBottomLeft(kWide));
  ASSERT_TRUE(show.Running()) << show.Stderr();
  PressKey(display, 'a');
  EXPECT_EQ(show.WaitFor(kPatience), std::optional<int>(0)) << show.Stderr();
}

}  // namespace
}  // namespace dalvane::e2e
