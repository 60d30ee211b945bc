// The preview drawn into a window of another client: the test's own.
#include <gtest/gtest.h>

#include "SaverProcess.h"
#include "XHelpers.h"
#include "XvfbServer.h"
#include "resources/Resources.h"
#include "resources/generator/JpegWriter.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;

// How long a state may take to come on a busy machine; waits end as soon as it does.
constexpr auto kPatience = 20000ms;

Rgb PictureColour(const resources::IndexedImage& picture, int x, int y) {
  const std::uint32_t rgb = picture.palette[picture.indices[static_cast<std::size_t>(y) * picture.width + x]];
  return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
}

class PreviewE2ETest : public ::testing::Test {
 protected:
  explicit PreviewE2ETest(const char* geometry = "640x480x24") : server(geometry) {}

  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    display = server.Connection();
  }

  // A plain window filled with pure magenta, a colour the picture lacks.
  Window MakeWindow(int width, int height, bool mapped) {
    const int screen = DefaultScreen(display);
    XColor magenta{};
    magenta.red = 0xFFFF, magenta.blue = 0xFFFF;
    XAllocColor(display, DefaultColormap(display, screen), &magenta);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 40, 30,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0,
                                              magenta.pixel);
    if (mapped) XMapWindow(display, window);
    XSync(display, False);
    return window;
  }

  std::unique_ptr<SaverProcess> StartPreview(const std::string& id) {
    return std::make_unique<SaverProcess>(DALVANE_PROGRAM, std::vector<std::string>{"/p", id}, server.Name(),
                                          home.Path());
  }

  // Mismatching pixels between the window and the picture's top-left part.
  int Mismatches(Window window, int width, int height) {
    const resources::IndexedImage picture = resources::PreviewPicture();
    const std::vector<Rgb> pixels = ReadArea(display, window, {0, 0, width, height});
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb want = PictureColour(picture, x, y);
        const Rgb got = pixels[static_cast<std::size_t>(y) * width + x];
        if (want.red != got.red || want.green != got.green || want.blue != got.blue) ++wrong;
      }
    }
    return wrong;
  }

  XvfbServer server;
  TempFolder home;
  Display* display = nullptr;
};

TEST_F(PreviewE2ETest, SmallWindowGetsTheTopLeftOfThePictureTwice) {
  const Window window = MakeWindow(152, 112, true);
  RequestRecorder copies(server.Name(), window, X_PutImage);
  ASSERT_TRUE(copies.Ready());
  auto preview = StartPreview(std::to_string(window));
  ASSERT_EQ(preview->WaitFor(kPatience), 0) << preview->Stderr();
  // Two copies, half a second apart, as the server saw them come.
  const std::vector<unsigned long> times = copies.Times();
  ASSERT_EQ(times.size(), 2u) << "copies into the window";
  EXPECT_GE(times[1] - times[0], 450u);
  EXPECT_EQ(Mismatches(window, 152, 112), 0);
  // No window of its own ever showed up.
  EXPECT_EQ(FindTopLevel(display, "Dalvane Lite Settings"), 0u);
}

TEST_F(PreviewE2ETest, WindowMappedLaterIsDrawnOnceMapped) {
  const Window window = MakeWindow(200, 150, false);
  RequestRecorder looks(server.Name(), window, X_GetWindowAttributes);
  ASSERT_TRUE(looks.Ready());
  auto preview = StartPreview(std::to_string(window));
  // The program has found the window unmapped and waits.
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return !looks.Times().empty(); })) << preview->Stderr();
  ASSERT_TRUE(preview->Running()) << preview->Stderr();
  XMapWindow(display, window);
  XSync(display, False);
  ASSERT_EQ(preview->WaitFor(kPatience), 0) << preview->Stderr();
  EXPECT_EQ(Mismatches(window, 153, 113), 0);
  // Beyond the picture the window keeps its own background.
  const std::vector<Rgb> beyond = ReadArea(display, window, {160, 120, 1, 1});
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_EQ(beyond[0].red, 255);
  EXPECT_EQ(beyond[0].blue, 255);
}

TEST_F(PreviewE2ETest, BadWindowsEndWithStatusOneAndOneLine) {
  struct Case {
    const char* name;
    bool destroyWhileWaiting;
  };
  for (const Case& c : {Case{"no such window", false}, Case{"destroyed while waiting", true}}) {
    SCOPED_TRACE(c.name);
    Window window = 0x3ffffe;  // beyond any id this server has handed out
    if (c.destroyWhileWaiting) window = MakeWindow(100, 100, false);
    RequestRecorder looks(server.Name(), window, X_GetWindowAttributes);
    ASSERT_TRUE(looks.Ready());
    auto preview = StartPreview(std::to_string(window));
    if (c.destroyWhileWaiting) {
      ASSERT_TRUE(WaitUntil(kPatience, [&] { return !looks.Times().empty(); })) << preview->Stderr();
      ASSERT_TRUE(preview->Running()) << preview->Stderr();
      XDestroyWindow(display, window);
      XSync(display, False);
    }
    EXPECT_EQ(preview->WaitFor(kPatience), 1) << preview->Stderr();
    const std::string error = preview->Stderr();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  }
}

TEST_F(PreviewE2ETest, WindowIdThatIsNoNumberIsRefused) {
  auto preview = StartPreview("12ab");
  const std::optional<int> status = preview->WaitFor(kPatience);
  ASSERT_TRUE(status.has_value()) << preview->Stderr();
  EXPECT_NE(*status, 0);
  EXPECT_NE(preview->Stderr().find("12AB"), std::string::npos) << preview->Stderr();
}

// With a library folder in the settings, the preview shows the folder's
// first picture fitted to the window as the show would fit it.
TEST_F(PreviewE2ETest, LibraryFolderShowsItsFirstPictureFitted) {
  // 400 x 200, red left and blue right: fitted into 152 x 112 it is 152 x 76,
  // with black bars of 18 rows above and below.
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) samples.insert(samples.end(), {x < 200 ? std::uint8_t{230} : std::uint8_t{20}, 20,
                                                                 x < 200 ? std::uint8_t{20} : std::uint8_t{230}});
  }
  const std::vector<std::uint8_t> jpeg =
      resources::EncodeJpeg({400, 200, resources::SampleLayout::Rgb, samples}, {90, false});
  const std::filesystem::path library = home.Path() / "Photos";
  std::filesystem::create_directories(library);
  std::ofstream(library / "a.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  WriteSettings(home.Path(), "[Library]\nFolder=" + library.string() + "\n");
  const Window window = MakeWindow(152, 112, true);
  auto preview = StartPreview(std::to_string(window));
  ASSERT_EQ(preview->WaitFor(3000ms), 0) << preview->Stderr();
  const auto at = [&](int x, int y) { return ReadArea(display, window, {x, y, 1, 1}).at(0); };
  const auto near = [](const Rgb& c, int red, int green, int blue) {
    return std::abs(c.red - red) < 40 && std::abs(c.green - green) < 40 && std::abs(c.blue - blue) < 40;
  };
  EXPECT_TRUE(near(at(38, 56), 230, 20, 20));
  EXPECT_TRUE(near(at(114, 56), 20, 20, 230));
  EXPECT_TRUE(near(at(76, 5), 0, 0, 0)) << "a black bar above";
  EXPECT_TRUE(near(at(76, 106), 0, 0, 0)) << "a black bar below";
}

int SquaredDistance(const Rgb& a, const Rgb& b) {
  return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
         (a.blue - b.blue) * (a.blue - b.blue);
}

// A 256-colour display: the picture has more colours than the colormap has
// cells, so some are refused.
class EightBitPreviewE2ETest : public PreviewE2ETest {
 protected:
  EightBitPreviewE2ETest() : PreviewE2ETest("1024x768x8") {}
};

// A refused colour becomes the nearest the colormap holds: no pixel goes
// black that is not black in the picture, and none could be nearer.
TEST_F(EightBitPreviewE2ETest, RefusedColoursTakeTheNearestTheColormapHolds) {
  ASSERT_EQ(DefaultDepth(display, DefaultScreen(display)), 8);
  const Window window = MakeWindow(152, 112, true);
  auto preview = StartPreview(std::to_string(window));
  ASSERT_EQ(preview->WaitFor(kPatience), 0) << preview->Stderr();

  // What the colormap holds now is what it held at each refusal: once full
  // it only shares cells.
  std::vector<XColor> cells(256);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i].pixel = i;
  XQueryColors(display, DefaultColormap(display, DefaultScreen(display)), cells.data(), 256);
  std::vector<Rgb> held;
  for (const XColor& cell : cells) held.push_back({cell.red >> 8, cell.green >> 8, cell.blue >> 8});

  const resources::IndexedImage picture = resources::PreviewPicture();
  const std::vector<Rgb> pixels = ReadArea(display, window, {0, 0, 152, 112});
  int inexact = 0, blackened = 0, fartherThanNeeded = 0;
  for (int y = 0; y < 112; ++y) {
    for (int x = 0; x < 152; ++x) {
      const Rgb want = PictureColour(picture, x, y);
      const Rgb got = pixels[static_cast<std::size_t>(y) * 152 + x];
      const int distance = SquaredDistance(want, got);
      if (distance == 0) continue;
      ++inexact;
      if (got.red + got.green + got.blue == 0) ++blackened;
      const bool nearer = std::any_of(held.begin(), held.end(), [&](const Rgb& c) { return SquaredDistance(want, c) < distance; });
      if (nearer) ++fartherThanNeeded;
    }
  }
  EXPECT_GT(inexact, 0) << "the colormap held every colour: nothing here was refused";
  EXPECT_EQ(blackened, 0) << "of " << inexact << " pixels in a colour the colormap refused";
  EXPECT_EQ(fartherThanNeeded, 0) << "of " << inexact << " pixels in a colour the colormap refused";
}

}  // namespace
}  // namespace dalvane::e2e
