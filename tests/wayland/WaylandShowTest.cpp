// The Wayland show as a user meets it: the real program on a private headless
// sway, read back with grim, driven with wtype and the tree's own pointer.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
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

// Which list picture (1-4) the screenshot of one output shows whole; 0 for none.
int PictureOn(const Shot& shot) {
  return ListPictureShown([&](int x, int y) { return shot.At(x, y); }, shot.width, shot.height);
}

bool ShowsAPicture(const Shot& shot) { return PictureOn(shot) != 0; }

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

TEST_F(WaylandShowTest, AMoveOfTenPixelsDoesNotEndIt) {
  auto show = Start({"--wayland"});
  ASSERT_TRUE(PictureShown("HEADLESS-1")) << show->Stderr();
  ASSERT_EQ(sway.Run({kPointer, "-s", "300", "move", "10", "0", "wait", "200", "move", "0", "-10"}), 0);
  EXPECT_FALSE(show->WaitFor(1500ms)) << "a move of 10 pixels ended the show";
  // Still listening: 11 more to the right ends it.
  ASSERT_EQ(sway.Run({kPointer, "-s", "300", "move", "11", "0"}), 0);
  EXPECT_EQ(show->WaitFor(10s), std::optional<int>(0)) << show->Stderr();
}

TEST_F(WaylandShowTest, AnOutputAddedDuringTheShowGetsItsOwnPicture) {
  auto show = Start({"--wayland"});
  ASSERT_TRUE(PictureShown("HEADLESS-1")) << show->Stderr();
  AddSecondOutput();
  EXPECT_TRUE(PictureShown("HEADLESS-2")) << show->Stderr();
  EXPECT_TRUE(PictureShown("HEADLESS-1")) << "the first output keeps its picture";
  EXPECT_TRUE(show->Running()) << show->Stderr();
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
