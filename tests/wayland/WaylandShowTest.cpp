// The Wayland show as a user meets it: the real program on a private headless
// sway, read back with grim, driven with wtype and the tree's own pointer.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>

#include <array>
#include <cstdio>
#include <functional>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ListPictures.h"
#include "SaverProcess.h"
#include "SwayServer.h"
#include "resources/generator/JpegWriter.h"
#include "saver/core/startup/FrontEndChoice.h"

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kPictures = DALVANE_TEST_PICTURES;
const std::string kProgram = DALVANE_PROGRAM;
const std::string kPointer = DALVANE_TEST_POINTER;
const std::string kLockProbe = DALVANE_LOCK_PROBE;
const std::string kWindow = DALVANE_TEST_WINDOW;
const std::string kRightPassword = DALVANE_TEST_PAM_PASSWORD;

// Which list picture (1-4) the screenshot of one output shows whole; 0 for none.
int PictureOn(const Shot& shot) {
  return ListPictureShown([&](int x, int y) { return shot.At(x, y); }, shot.width, shot.height);
}

bool ShowsAPicture(const Shot& shot) { return PictureOn(shot) != 0; }

// A picture, whole or on its way to the next one: not the one colour (the
// compositor's grey, or black) of an output the show has not drawn on.
bool CoveredByPictures(const Shot& shot) {
  if (ShowsAPicture(shot)) return true;
  std::set<std::uint32_t> colours;
  int lit = 0, points = 0;
  for (int y = 10; y < shot.height; y += 53) {
    for (int x = 10; x < shot.width; x += 61, ++points) {
      const std::uint32_t p = shot.At(x, y) & 0xFFFFFFu;
      lit += p != 0 ? 1 : 0;
      colours.insert(p);
    }
  }
  return lit > points * 9 / 10 && colours.size() > 20;
}

class WaylandShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sway.Ready()) << "sway did not start";
    WriteSettings(home.Path(), "[Config]\nDelay=8\nSpeed=300\nImageDir=" + kPictures.string() + "\n");
  }
  std::unique_ptr<SaverProcess> Start(const std::vector<std::string>& arguments, const std::string& program = kProgram) {
    auto process = std::make_unique<SaverProcess>(program, arguments, "", home.Path(), sway.ClientEnvironment());
    EXPECT_TRUE(process->Started());
    return process;
  }
  // A second output, of another size, right of the first.
  void AddSecondOutput() {
    ASSERT_TRUE(sway.Command("create_output"));
    ASSERT_TRUE(sway.Command("output HEADLESS-2 resolution 1280x1024 position 1920 0"));
  }
  bool PictureShown(const std::string& output) {
    const std::optional<Shot> shot = sway.WaitForScreen(output, ShowsAPicture);
    return shot && ShowsAPicture(*shot);
  }

  SwayServer sway;
  TempFolder home;
};

// The compositor dies, as a crash would, in the middle of the slowest
// transition or between two pictures: the show sees it at once and ends
// with status 1 (it held the user's instance lock all that time).
TEST(WaylandLostCompositorTest, TheShowEndsAtOnceWithStatusOne) {
  struct Case {
    const char* name;
    const char* settings;
    std::vector<std::string> arguments;
    std::chrono::milliseconds after;  // from the first picture on
  };
  // The first picture comes at once; the next, a second later, takes the
  // slowest transition some 40 s.
  const Case cases[] = {
      {"mid-transition", "Delay=1\nSpeed=3\n", {"--wayland"}, 2500ms},
      {"between pictures", "Delay=10\nSpeed=300\n", {"--wayland", "--no-transitions"}, 1000ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwayServer sway;
    ASSERT_TRUE(sway.Ready());
    TempFolder home;
    WriteSettings(home.Path(), std::string("[Config]\n") + c.settings + "ImageDir=" + kPictures.string() + "\n");
    SaverProcess show(kProgram, c.arguments, "", home.Path(), sway.ClientEnvironment());
    const std::optional<Shot> shot = sway.WaitForScreen("HEADLESS-1", ShowsAPicture);
    ASSERT_TRUE(shot && ShowsAPicture(*shot)) << show.Stderr();
    std::this_thread::sleep_for(c.after);
    const auto killed = std::chrono::steady_clock::now();
    sway.Kill();
    const std::optional<int> status = show.WaitFor(10s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed);
    ASSERT_TRUE(status) << "still running 10 s after the compositor went";
    EXPECT_EQ(*status, 1) << show.Stderr();
    EXPECT_NE(show.Stderr().find("connection to the Wayland compositor was lost"), std::string::npos) << show.Stderr();
    // About 100 ms; the sanitizer build's exit takes its own time besides.
    EXPECT_LT(took.count(), 1000) << "ended " << took.count() << " ms after the compositor";
    std::printf("[ figure ] %s: ended %lld ms after the compositor\n", c.name, static_cast<long long>(took.count()));
  }
}

TEST_F(WaylandShowTest, TwoOutputsOfDifferentSizesEachShowAWholePictureOfTheirOwn) {
  AddSecondOutput();
  auto show = Start({"--wayland"});
  const std::optional<Shot> left = sway.WaitForScreen("HEADLESS-1", ShowsAPicture);
  const std::optional<Shot> right = sway.WaitForScreen("HEADLESS-2", ShowsAPicture);
  ASSERT_TRUE(left && right) << show->Stderr();
  EXPECT_EQ(left->width, 1920);
  EXPECT_EQ(right->width, 1280);
  const int onLeft = PictureOn(*left), onRight = PictureOn(*right);
  EXPECT_NE(onLeft, 0) << show->Stderr();
  EXPECT_NE(onRight, 0) << show->Stderr();
  EXPECT_NE(onLeft, onRight) << "each output has a picture of its own";
  EXPECT_TRUE(show->Running()) << show->Stderr();
}

// Any key, any button, or a move of more than 10 pixels ends the show, as on X11.
TEST_F(WaylandShowTest, AKeyAClickAndAMoveOfElevenPixelsEndIt) {
  struct Case {
    const char* name;
    std::vector<std::string> input;
  };
  // wtype adds a keyboard of its own and takes it away when done; the first
  // run types nothing, so the show must take the second one's new keyboard.
  const Case cases[] = {
      {"key", {"sh", "-c", "wtype -s 200 '' && wtype -s 300 -k Escape"}},
      {"click", {kPointer, "-s", "300", "click"}},
      // The show learns where the pointer stands when it takes the new
      // pointer (the compositor's enter); the move is measured from there.
      {"move of 11", {kPointer, "-s", "300", "move", "11", "0"}},
  };
  for (const Case& c : cases) {
    auto show = Start({"--wayland"});
    ASSERT_TRUE(PictureShown("HEADLESS-1")) << c.name << ": " << show->Stderr();
    EXPECT_EQ(sway.Run(c.input), 0) << c.name;
    EXPECT_EQ(show->WaitFor(10s), std::optional<int>(0)) << c.name << ": " << show->Stderr();
  }
}

// An idle daemon or a locker ends the show with SIGTERM, in the middle of
// a transition too: it ends at once, and its status says it was ended so.
TEST_F(WaylandShowTest, SigtermEndsItAtOnceAndTheStatusSaysSo) {
  WriteSettings(home.Path(), "[Config]\nDelay=1\nSpeed=3\nImageDir=" + kPictures.string() + "\n");
  for (const char* mode : {"--wayland", "--wayland-background"}) {
    SCOPED_TRACE(mode);
    auto show = Start({mode});
    ASSERT_TRUE(PictureShown("HEADLESS-1")) << show->Stderr();
    std::this_thread::sleep_for(2500ms);  // the next picture's transition runs
    kill(show->Pid(), SIGTERM);
    const std::optional<int> status = show->WaitFor(2s);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_EQ(*status, -1) << "ended by the signal, and not as if it had ended well: " << show->Stderr();
  }
}

TEST_F(WaylandShowTest, AMoveOfTenPixelsDoesNotEndIt) {
  auto show = Start({"--wayland"});
  ASSERT_TRUE(PictureShown("HEADLESS-1")) << show->Stderr();
  ASSERT_EQ(sway.Run({kPointer, "-s", "300", "move", "10", "0", "wait", "200", "move", "0", "-10"}), 0);
  EXPECT_FALSE(show->WaitFor(1500ms)) << "a move of 10 pixels ended the show";
  // Still listening: 11 more to the right ends it.
  ASSERT_EQ(sway.Run({kPointer, "-s", "300", "move", "11", "0"}), 0);
  EXPECT_EQ(show->WaitFor(10s), std::optional<int>(0)) << show->Stderr();
}

// An output added between two pictures, or in the middle of the slowest
// transition: it has a picture of its own at once, not at the transition's end.
TEST(WaylandOutputAddedTest, GetsItsOwnPictureAtOnce) {
  struct Case {
    const char* name;
    const char* settings;
    std::chrono::milliseconds after;  // from the first picture on
  };
  const Case cases[] = {
      {"between pictures", "Delay=8\nSpeed=300\n", 500ms},
      {"mid-transition", "Delay=1\nSpeed=3\n", 2500ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwayServer sway;
    ASSERT_TRUE(sway.Ready());
    TempFolder home;
    WriteSettings(home.Path(), std::string("[Config]\n") + c.settings + "ImageDir=" + kPictures.string() + "\n");
    SaverProcess show(kProgram, {"--wayland"}, "", home.Path(), sway.ClientEnvironment());
    ASSERT_TRUE(sway.WaitForScreen("HEADLESS-1", ShowsAPicture)) << show.Stderr();
    std::this_thread::sleep_for(c.after);
    ASSERT_TRUE(sway.Command("create_output"));
    ASSERT_TRUE(sway.Command("output HEADLESS-2 resolution 1280x1024 position 1920 0"));
    // Its first picture comes at once; the next one's slow transition may follow soon after.
    const std::optional<Shot> added = sway.WaitForScreen("HEADLESS-2", CoveredByPictures, 3s);
    EXPECT_TRUE(added && CoveredByPictures(*added)) << "no picture on the new output within 3 s: " << show.Stderr();
    EXPECT_TRUE(show.Running()) << show.Stderr();
  }
}

// A photo of the output's own pixel size, a checkerboard of single pixels:
// at scale 1.5 it reaches the screen pixel for pixel, neither blurred nor blocky.
TEST_F(WaylandShowTest, ScaleOneAndAHalfStaysPixelExact) {
  ASSERT_TRUE(sway.Command("output HEADLESS-1 scale 1.5"));
  const fs::path photos = home.Path() / "Photos";
  fs::create_directories(photos);
  constexpr int kWidth = 1920, kHeight = 1080;
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
      rgb.insert(rgb.end(), {v, v, v});
    }
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = kWidth;
  png.height = kHeight;
  png.format = PNG_FORMAT_RGB;
  ASSERT_TRUE(png_image_write_to_file(&png, (photos / "board.png").c_str(), 0, rgb.data(), 0, nullptr));
  auto show = Start({"--wayland", "--folder", photos.string()});
  const auto board = [](const Shot& shot) {
    for (int y = 200; y < 880; y += 37) {
      for (int x = 300; x < 1600; x += 41) {
        const bool white = (x + y) % 2 == 0;
        if ((shot.At(x, y) & 0xFFFFFFu) != (white ? 0xFFFFFFu : 0u)) return false;
      }
    }
    return true;
  };
  const std::optional<Shot> shot = sway.WaitForScreen("HEADLESS-1", board);
  ASSERT_TRUE(shot) << show->Stderr();
  EXPECT_EQ(shot->width, kWidth) << "grim reads the output's own pixels";
  EXPECT_TRUE(board(*shot)) << show->Stderr();
}

TEST_F(WaylandShowTest, SwayidleStartsItWhenIdle) {
  const std::string command = kProgram + " --wayland";
  auto idle = Start({"-w", "timeout", "2", command}, "/usr/bin/swayidle");
  const std::optional<Shot> shot = sway.WaitForScreen("HEADLESS-1", ShowsAPicture, 8s);
  EXPECT_TRUE(shot && ShowsAPicture(*shot)) << idle->Stderr();
  // A key ends the show; swayidle waits for its command, then is ended.
  EXPECT_EQ(sway.Run({"wtype", "-s", "300", "-k", "Escape"}), 0);
  kill(idle->Pid(), SIGTERM);
  EXPECT_TRUE(idle->WaitFor(10s));
}

// "/s" alone takes the Wayland show where the compositor offers layer shell;
// "--x11" keeps to X, which here has no display to open.
TEST_F(WaylandShowTest, SlashSPicksWaylandAndX11ForcesX11) {
  auto show = Start({"/s"});
  EXPECT_TRUE(PictureShown("HEADLESS-1")) << show->Stderr();
  EXPECT_EQ(sway.Run({"wtype", "-s", "300", "-k", "Escape"}), 0);
  EXPECT_EQ(show->WaitFor(10s), std::optional<int>(0)) << show->Stderr();
  auto x11 = Start({"/s", "--x11"});
  const std::optional<int> status = x11->WaitFor(10s);
  ASSERT_TRUE(status) << "an X show without a display kept running";
  EXPECT_EQ(*status, 1) << x11->Stderr();
  EXPECT_NE(x11->Stderr().find("display"), std::string::npos) << x11->Stderr();
}

TEST_F(WaylandShowTest, APasswordWithoutSessionLockRefusesToStart) {
  WriteSettings(home.Path(), "[Config]\nImageDir=" + kPictures.string() + "\n[Desktop]\nScreenSaveUsePassword=1\n");
  auto show = Start({"--wayland"});
  const std::optional<int> status = show->WaitFor(10s);
  ASSERT_TRUE(status) << "the show started";
  EXPECT_NE(*status, 0);
  EXPECT_NE(show->Stderr().find(core::kNoSessionLockMessage), std::string::npos) << show->Stderr();
}

// An Xwayland server of the test's own on its sway, as GNOME's Wayland
// session gives every X program one.
class XwaylandServer {
 public:
  explicit XwaylandServer(const SwayServer& sway, const fs::path& home)
      : m_process("/usr/bin/Xwayland", {"-displayfd", "2", "-nolisten", "tcp"}, "", home, sway.ClientEnvironment()) {
    // The number is a line of its own on its error output, among the server's notes.
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
      std::istringstream lines(m_process.Stderr());
      for (std::string line; std::getline(lines, line) && !lines.eof();) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
          m_display = ":" + line;
          return;
        }
      }
      if (!m_process.Running()) return;
      std::this_thread::sleep_for(50ms);
    }
  }
  ~XwaylandServer() { kill(m_process.Pid(), SIGTERM); }
  XwaylandServer(const XwaylandServer&) = delete;
  XwaylandServer& operator=(const XwaylandServer&) = delete;

  const std::string& Display() const { return m_display; }

 private:
  SaverProcess m_process;
  std::string m_display;
};

// Under Xwayland the compositor keeps giving keys to other programs whatever
// the X show grabs: a show that must ask for a password says why and does
// not start; without a password the show runs there as on any X server.
TEST_F(WaylandShowTest, APasswordShowRefusesToStartUnderXwayland) {
  if (!fs::exists("/usr/bin/Xwayland")) GTEST_SKIP() << "Xwayland is not installed";
  TempFolder serverHome;
  const XwaylandServer xwayland(sway, serverHome.Path());
  ASSERT_FALSE(xwayland.Display().empty()) << "Xwayland did not start";

  WriteSettings(home.Path(), "[Config]\nImageDir=" + kPictures.string() + "\n[Desktop]\nScreenSaveUsePassword=1\n");
  SaverProcess locked(kProgram, {"/s", "--x11"}, xwayland.Display(), home.Path(), sway.ClientEnvironment());
  const std::optional<int> status = locked.WaitFor(10s);
  ASSERT_TRUE(status) << "the show started under Xwayland with a password to ask for";
  EXPECT_EQ(*status, 1);
  EXPECT_NE(locked.Stderr().find(core::kXwaylandPasswordMessage), std::string::npos) << locked.Stderr();

  WriteSettings(home.Path(), "[Config]\nImageDir=" + kPictures.string() + "\n");
  SaverProcess open(kProgram, {"/s", "--x11"}, xwayland.Display(), home.Path(), sway.ClientEnvironment());
  EXPECT_FALSE(open.WaitFor(2s)) << "the show without a password did not run: " << open.Stderr();
  kill(open.Pid(), SIGTERM);
  EXPECT_TRUE(open.WaitFor(10s));
}

// The background show lies under everything: an overlay show (here one
// whose pictures are missing, so it stands black with its notice) covers it,
// and when that ends the background's picture is there again. Keys never end it.
TEST_F(WaylandShowTest, BackgroundShowLiesBelowAndIgnoresKeys) {
  auto background = Start({"--wayland-background", "--no-transitions"});
  ASSERT_TRUE(PictureShown("HEADLESS-1")) << background->Stderr();
  EXPECT_EQ(sway.Run({"wtype", "-s", "300", "-k", "Escape"}), 0);
  EXPECT_FALSE(background->WaitFor(1s)) << "a key ended the background show";
  TempFolder otherHome;
  WriteSettings(otherHome.Path(), "[Config]\nImageDir=/nonexistent\n");
  SaverProcess overlay(kProgram, {"--wayland"}, "", otherHome.Path(), sway.ClientEnvironment());
  const auto covered = [](const Shot& shot) { return !ShowsAPicture(shot) && shot.At(960, 800) == 0xFF000000u; };
  const std::optional<Shot> shot = sway.WaitForScreen("HEADLESS-1", covered);
  EXPECT_TRUE(shot && covered(*shot)) << overlay.Stderr();
  EXPECT_EQ(sway.Run({"wtype", "-s", "300", "-k", "Escape"}), 0);
  EXPECT_EQ(overlay.WaitFor(10s), std::optional<int>(0)) << overlay.Stderr();
  EXPECT_TRUE(PictureShown("HEADLESS-1"));
  EXPECT_TRUE(background->Running()) << background->Stderr();
}

// The system refuses the memory for one output's buffers (here: files of
// more than 16 MB, which the buffers are): the show goes on with the
// "not enough memory" notice where it can draw, as for a frame too large.
TEST(WaylandBufferRefusedTest, TheShowGoesOnWithTheMemoryNotice) {
  SwayServer sway("1024x768");
  ASSERT_TRUE(sway.Ready());
  ASSERT_TRUE(sway.Command("create_output"));
  ASSERT_TRUE(sway.Command("output HEADLESS-2 resolution 3840x2160 position 1024 0"));
  TempFolder home;
  WriteSettings(home.Path(), "[Config]\nDelay=1\nSpeed=300\nImageDir=" + kPictures.string() + "\n");
  // A larger file is refused with SIGXFSZ besides, which stays ignored.
  SaverProcess show("/bin/bash", {"-c", "ulimit -f 16384; trap '' XFSZ; exec \"$0\" --wayland", kProgram}, "",
                    home.Path(), sway.ClientEnvironment());
  // A line of text at the top of black, and no picture, on the output
  // that could have a buffer.
  const auto notice = [](const Shot& shot) {
    int lit = 0, black = 0, points = 0;
    for (int y = 0; y < shot.height; y += 2) {
      for (int x = 0; x < shot.width; x += 2, ++points) {
        const bool dark = (shot.At(x, y) & 0xFFFFFFu) == 0;
        black += dark ? 1 : 0;
        lit += !dark && y < shot.height / 10 ? 1 : 0;
      }
    }
    return lit > 20 && black > points * 95 / 100;
  };
  const std::optional<Shot> shot = sway.WaitForScreen("HEADLESS-1", notice, 5s);
  EXPECT_TRUE(shot && notice(*shot)) << show.Stderr();
  std::this_thread::sleep_for(1500ms);  // a turn or two later it still runs
  EXPECT_TRUE(show.Running()) << show.Stderr();
}

// The background show for a locker lies above the wallpaper programs
// (swaybg, on the background layer, as sway's default configuration starts
// it) and below every window.
TEST_F(WaylandShowTest, BackgroundShowLiesAboveTheWallpaperAndBelowWindows) {
  const auto all = [](std::uint32_t colour) {
    return [colour](const Shot& shot) {
      for (int y = 50; y < shot.height; y += 211) {
        for (int x = 50; x < shot.width; x += 307) {
          if (shot.At(x, y) != (0xFF000000u | colour)) return false;
        }
      }
      return true;
    };
  };
  auto wallpaper = Start({"-c", "#ff0000"}, "/usr/bin/swaybg");
  ASSERT_TRUE(sway.WaitForScreen("HEADLESS-1", all(0xFF0000))) << "swaybg drew no wallpaper";
  auto background = Start({"--wayland-background", "--no-transitions"});
  EXPECT_TRUE(PictureShown("HEADLESS-1")) << "the wallpaper hides the show: " << background->Stderr();
  auto window = Start({"00FF00"}, kWindow);
  const std::optional<Shot> covered = sway.WaitForScreen("HEADLESS-1", all(0x00FF00));
  EXPECT_TRUE(covered && all(0x00FF00)(*covered)) << "the show lies over the window";
  EXPECT_TRUE(background->Running()) << background->Stderr();
}

// The pid of the child of `parent` that runs `command`; -1 for none.
pid_t ChildRunning(pid_t parent, const std::string& command) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = -1;
  while (children >> child) {
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(child) + "/comm"), name);
    if (name == command) return child;
  }
  return -1;
}

// The README's locker for sway 1.7, which has no session lock (Debian 12's):
// the show under a transparent swaylock. The pictures cover the windows,
// the keys go to the locker (the show goes on), and the unlock ends the show.
TEST_F(WaylandShowTest, UnderATransparentSwaylockUntilItUnlocks) {
  const auto green = [](const Shot& shot) { return shot.At(960, 540) == 0xFF00FF00u; };
  auto window = Start({"00FF00"}, kWindow);
  ASSERT_TRUE(sway.WaitForScreen("HEADLESS-1", green));
  auto locker = Start({"-c", kProgram + " --wayland & swaylock --color 00000000; kill $!"}, "/bin/sh");
  ASSERT_TRUE(PictureShown("HEADLESS-1")) << "the windows show through: " << locker->Stderr();
  EXPECT_EQ(sway.Run({"wtype", "-s", "250", "-k", "Escape"}), 0);
  EXPECT_FALSE(locker->WaitFor(1s)) << "a key ended the locker or the show";
  EXPECT_TRUE(PictureShown("HEADLESS-1")) << locker->Stderr();
  // swaylock's own way to unlock without the password (as root, the test's
  // password is not known).
  const pid_t swaylock = ChildRunning(locker->Pid(), "swaylock");
  ASSERT_GT(swaylock, 0) << locker->Stderr();
  kill(swaylock, SIGUSR1);
  EXPECT_EQ(locker->WaitFor(5s), std::optional<int>(0)) << locker->Stderr();
  EXPECT_TRUE(sway.WaitForScreen("HEADLESS-1", green)) << "the show stayed after the unlock";
}

// The photo library on two outputs: each a whole picture fitted to its own
// shape, with its caption at its own bottom left.
TEST_F(WaylandShowTest, PhotoLibraryWithCaptionsOnTwoOutputs) {
  AddSecondOutput();
  const fs::path photos = home.Path() / "Photos";
  fs::create_directories(photos);
  const auto solid = [](int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < width * height; ++i) samples.insert(samples.end(), {red, green, blue});
    return resources::EncodeJpeg({width, height, resources::SampleLayout::Rgb, samples}, {90, false});
  };
  for (const auto& [name, bytes] : {std::pair{"IMG_0001.jpg", solid(800, 600, 200, 30, 30)},
                                    std::pair{"IMG_0002.jpg", solid(800, 600, 30, 30, 200)}}) {
    std::ofstream(photos / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto show = Start({"--wayland", "--folder", photos.string(), "--caption", "name"});
  const auto near = [](std::uint32_t p, int r, int g, int b) {
    return std::abs(int((p >> 16) & 0xFF) - r) < 40 && std::abs(int((p >> 8) & 0xFF) - g) < 40 &&
           std::abs(int(p & 0xFF) - b) < 40;
  };
  // Fitted: the full height, centred, black bars at the sides of a wide output.
  const auto fitted = [&](const Shot& shot) {
    const std::uint32_t middle = shot.At(shot.width / 2, shot.height / 2);
    const bool picture = near(middle, 200, 30, 30) || near(middle, 30, 30, 200);
    const int bar = (shot.width - shot.height * 4 / 3) / 2;
    return picture && (bar < 4 || near(shot.At(bar / 2, shot.height / 2), 0, 0, 0));
  };
  const auto caption = [&](const Shot& shot) {
    for (int y = shot.height - shot.height / 10; y < shot.height; ++y) {
      for (int x = 0; x < shot.width / 3; ++x) {
        if (near(shot.At(x, y), 255, 255, 255)) return true;
      }
    }
    return false;
  };
  const auto both = [&](const Shot& shot) { return fitted(shot) && caption(shot); };
  const std::optional<Shot> left = sway.WaitForScreen("HEADLESS-1", both);
  const std::optional<Shot> right = sway.WaitForScreen("HEADLESS-2", both);
  ASSERT_TRUE(left && right) << show->Stderr();
  EXPECT_TRUE(both(*left)) << show->Stderr();
  EXPECT_TRUE(both(*right)) << show->Stderr();
  EXPECT_NE(left->At(960, 540) & 0xFF, right->At(640, 512) & 0xFF) << "two pictures, one each";
}

}  // namespace
}  // namespace dalvane::e2e

namespace dalvane::e2e {
namespace {

// The locked show with a password, as on a session lock: the probe copy of
// the program stands an overlay surface in for the lock (this sway has
// none) and checks against the test PAM module, which takes a second to
// answer. The slowest transitions one second apart: whenever the prompt is
// up or a password is checked, a transition is due or running.
class LockedShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sway.Ready()) << "sway did not start";
    WriteSettings(home.Path(), "[Config]\nDelay=1\nSpeed=3\nImageDir=" + kPictures.string() +
                                   "\n[Desktop]\nScreenSaveUsePassword=1\n");
  }
  std::unique_ptr<SaverProcess> StartLocked() {
    std::vector<std::string> environment = sway.ClientEnvironment();
    environment.push_back("DALVANE_TEST_PAM_DELAY_MS=1000");
    auto show = std::make_unique<SaverProcess>(kLockProbe, std::vector<std::string>{"--wayland"}, "", home.Path(),
                                               environment);
    EXPECT_TRUE(show->Started());
    const std::optional<Shot> shot = sway.WaitForScreen("HEADLESS-1", ShowsAPicture);
    EXPECT_TRUE(shot && ShowsAPicture(*shot)) << show->Stderr();
    return show;
  }
  // Each run of wtype brings a keyboard of its own: its keys go after a
  // pause in which the show takes the new keyboard's keymap.
  void Type(const std::string& text, bool enter) {
    std::vector<std::string> command = {"wtype", "-s", "250"};
    if (!text.empty()) command.push_back(text);
    if (enter) command.insert(command.end(), {"-k", "Return"});
    EXPECT_EQ(sway.Run(command), 0);
  }
  void Press(const std::string& key) { EXPECT_EQ(sway.Run({"wtype", "-s", "250", "-k", key}), 0); }
  // The prompt's grey face over most of the box in the middle of the output.
  bool PromptShown() {
    const std::optional<Shot> shot = sway.Screenshot("HEADLESS-1");
    if (!shot) return false;
    int face = 0, points = 0;
    for (int y = 540 - 60; y < 540 + 60; y += 6) {
      for (int x = 960 - 165; x < 960 + 165; x += 6, ++points) face += shot->At(x, y) == 0xFFC0C0C0u ? 1 : 0;
    }
    return face > points / 3;
  }
  bool WaitForPrompt(bool shown, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    do {
      if (PromptShown() == shown) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  SwayServer sway;
  TempFolder home;
};

// A wrong password, a pause, the right one: the wrong one's check runs
// beside the show (a transition is due during it), and the right one,
// typed while or after it is checked, unlocks. Five trials a test, four
// tests that may run side by side: 20 trials.
class WrongThenRightTest : public LockedShowTest, public ::testing::WithParamInterface<int> {};

TEST_P(WrongThenRightTest, Unlocks) {
  for (int trial = 0; trial < 5; ++trial) {
    SCOPED_TRACE(trial);
    auto show = StartLocked();
    std::this_thread::sleep_for(1200ms);  // the second picture's transition runs
    Press("Shift_L");
    ASSERT_TRUE(WaitForPrompt(true, 2s)) << show->Stderr();
    Type("wrong-horse", true);
    std::this_thread::sleep_for(1500ms);
    Press("Shift_L");
    Type(kRightPassword, true);
    EXPECT_EQ(show->WaitFor(5s), std::optional<int>(0)) << "the right password left it locked: " << show->Stderr();
  }
}

INSTANTIATE_TEST_SUITE_P(FourTimesFive, WrongThenRightTest, ::testing::Range(0, 4));

// Keys typed while a wrong password is checked are the next try's: the
// prompt comes back with them at once, and their Enter submits them.
TEST_F(LockedShowTest, KeysTypedDuringTheCheckAreTheNextTry) {
  auto show = StartLocked();
  Press("Shift_L");
  ASSERT_TRUE(WaitForPrompt(true, 2s)) << show->Stderr();
  Type("wrong-horse", true);
  Type(kRightPassword, true);  // within the wrong one's second
  EXPECT_EQ(show->WaitFor(5s), std::optional<int>(0)) << "the keys typed during the check were lost: " << show->Stderr();
}

// An output added while the prompt is up over a transition, and one added
// while a password is checked: each has its picture at once, and the
// prompt still answers.
TEST_F(LockedShowTest, OutputsAddedUnderThePromptGetTheirPicturesAtOnce) {
  auto show = StartLocked();
  Press("Shift_L");
  ASSERT_TRUE(WaitForPrompt(true, 2s)) << show->Stderr();
  std::this_thread::sleep_for(1500ms);  // the next transition starts under the prompt
  ASSERT_TRUE(sway.Command("create_output"));
  ASSERT_TRUE(sway.Command("output HEADLESS-2 resolution 1280x1024 position 1920 0"));
  const std::optional<Shot> second = sway.WaitForScreen("HEADLESS-2", CoveredByPictures, 3s);
  EXPECT_TRUE(second && CoveredByPictures(*second)) << "no picture on the output added under the prompt";
  Type("wrong-horse", true);
  ASSERT_TRUE(sway.Command("create_output"));
  ASSERT_TRUE(sway.Command("output HEADLESS-3 resolution 1024x768 position 3200 0"));
  const std::optional<Shot> third = sway.WaitForScreen("HEADLESS-3", CoveredByPictures, 3s);
  EXPECT_TRUE(third && CoveredByPictures(*third)) << "no picture on the output added during the check";
  Press("Shift_L");
  Type(kRightPassword, true);
  EXPECT_EQ(show->WaitFor(5s), std::optional<int>(0)) << show->Stderr();
}

// The box goes within a frame of its closing, with a transition due or
// running under it: cancelled (the transition's steps may have taken the
// keys that closed it), or answered by PAM after its second.
TEST_F(LockedShowTest, AClosedPromptGoesAtOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::chrono::milliseconds answerTakes;
  };
  const Case cases[] = {
      {"cancelled", {"abc", "-k", "Escape"}, 0ms},
      {"wrong password", {"wrong-horse", "-k", "Return"}, 1000ms},
  };
  auto show = StartLocked();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::this_thread::sleep_for(1200ms);  // a transition runs
    Press("Shift_L");
    ASSERT_TRUE(WaitForPrompt(true, 2s)) << show->Stderr();
    // One run of wtype: the keys come together.
    std::vector<std::string> command = {"wtype", "-s", "250"};
    command.insert(command.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(sway.Run(command), 0);
    const auto closed = std::chrono::steady_clock::now() + c.answerTakes;
    EXPECT_TRUE(WaitForPrompt(false, c.answerTakes + 1s)) << "the closed prompt stayed";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed);
    std::printf("[ figure ] %s: the prompt went %lld ms after its answer\n", c.name,
                static_cast<long long>(took.count()));
  }
  EXPECT_TRUE(show->Running()) << show->Stderr();
}

}  // namespace
}  // namespace dalvane::e2e
