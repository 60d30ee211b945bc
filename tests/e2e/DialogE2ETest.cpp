// The settings dialog and About box as a user meets them: the real program
// on a private Xvfb, driven with XTest, read back by geometry and pixels.
#include <gtest/gtest.h>

#include "SaverProcess.h"
#include "XHelpers.h"
#include "XvfbServer.h"
#include "resources/Resources.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kDialogTitle = "Dalvane Lite Settings";
constexpr const char* kAboutTitle = "About Dalvane Lite Screensaver";
// How long a state may take to come on a busy machine; waits end as soon as it does.
constexpr auto kPatience = 20000ms;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsGreen(const Rgb& c) { return c.green > 120 && c.red < 100 && c.blue < 100; }
bool IsRed(const Rgb& c) { return c.red > 180 && c.green < 80 && c.blue < 80; }
bool IsBlue(const Rgb& c) { return c.blue > 180 && c.red < 80 && c.green < 80; }

// The smallest box around the pixels of `area` that pass `test`, in window coordinates.
std::optional<Box> BoundsOf(const std::vector<Rgb>& pixels, const Box& area, const std::function<bool(const Rgb&)>& test) {
  int left = area.width, top = area.height, right = -1, bottom = -1;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      if (!test(pixels[static_cast<std::size_t>(y) * area.width + x])) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return Box{area.x + left, area.y + top, right - left + 1, bottom - top + 1};
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class DialogE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    display = server.Connection();
    settingsFile = home.Path() / ".config" / "dalvane" / "Dalvane.INI";
  }

  // Starts the dialog and waits until it has the keyboard; the pointer
  // rests inside it.
  Window OpenDialog(std::vector<std::string> arguments = {"/c"}) {
    dialog = std::make_unique<SaverProcess>(DALVANE_PROGRAM, arguments, server.Name(), home.Path());
    const Window window = WaitForDialog();
    if (window == 0) return 0;
    geometry = RootGeometry(display, window);
    MovePointer(display, geometry.x + 200, geometry.y + 230);
    Window focus = 0;
    EXPECT_TRUE(WaitUntil(kPatience, [&] {
      int revert = 0;
      XGetInputFocus(display, &focus, &revert);
      return focus == window;
    })) << "the keyboard focus is on window " << focus << ", the dialog is " << window;
    return window;
  }

  // The dialog, once it has drawn itself: the Save button's glyph shows.
  Window WaitForDialog() {
    Window window = 0;
    EXPECT_TRUE(WaitUntil(kPatience, [&] { return (window = FindTopLevel(display, kDialogTitle)) != 0; }))
        << DescribeNamed(display, kDialogTitle) << "; " << dialog->Stderr();
    if (window == 0) return 0;
    const Box okButton{17, 249, 128, 30};
    EXPECT_TRUE(WaitUntil(kPatience, [&] {
      return BoundsOf(ReadArea(display, window, okButton), okButton, IsGreen).has_value();
    })) << "the Save button's glyph never showed";
    return window;
  }

  // The dialog has handled all the input it was sent.
  void Settle() {
    XSync(display, False);
    ASSERT_EQ(WaitForQuiet(dialog->Pid(), kPatience), "") << dialog->Stderr();
  }

  void ClickAt(int x, int y) { Click(display, geometry.x + x, geometry.y + y); }

  // The settings dialog on a server of its own (a 256-colour one), once it
  // has drawn itself.
  Window OpenDialogOn(XvfbServer& other) {
    display = other.Connection();
    dialog = std::make_unique<SaverProcess>(DALVANE_PROGRAM, std::vector<std::string>{"/c"}, other.Name(),
                                            home.Path());
    return WaitForDialog();
  }

  XvfbServer server{"1024x768x24"};
  TempFolder home;
  Display* display = nullptr;
  fs::path settingsFile;
  std::unique_ptr<SaverProcess> dialog;
  Box geometry;
};

TEST_F(DialogE2ETest, OpensCentredAtItsSizeWithControlsInPlace) {
  const Window window = OpenDialog();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(geometry.width, 421);
  EXPECT_EQ(geometry.height, 299);
  EXPECT_EQ(geometry.x, (1024 - 421) / 2);
  EXPECT_EQ(geometry.y, (768 - 299) / 2);
  const Box whole{0, 0, 421, 299};
  const std::vector<Rgb> pixels = ReadArea(display, window, whole);
  struct Case {
    const char* what;
    std::function<bool(const Rgb&)> colour;
    Box control;
  };
  // Each colour appears in one control only: the glyphs and the web button's text.
  const Case cases[] = {
      {"Save Settings glyph", IsGreen, {17, 249, 128, 30}},
      {"Cancel glyph", IsRed, {185, 249, 89, 30}},
      {"web button text", IsBlue, {11, 8, 401, 25}},
  };
  for (const Case& c : cases) {
    const std::optional<Box> bounds = BoundsOf(pixels, whole, c.colour);
    ASSERT_TRUE(bounds.has_value()) << c.what;
    EXPECT_TRUE(Inside(*bounds, c.control)) << c.what << " at " << bounds->x << "," << bounds->y << " "
                                            << bounds->width << "x" << bounds->height;
  }
  // The web text spans most of its button.
  EXPECT_GT(BoundsOf(pixels, whole, IsBlue)->width, 200);
  // No warning on a true-colour display.
  EXPECT_FALSE(BoundsOf(ReadArea(display, window, {0, 286, 421, 13}), {0, 286, 421, 13}, IsRed).has_value());
}

TEST_F(DialogE2ETest, EnterSavesAndClosesEscapeCancels) {
  struct Case {
    const char* name;
    std::vector<unsigned long> keys;
    bool saves;
  };
  const Case cases[] = {
      {"Escape", {XK_Escape}, false},
      // Tab moves the focus to Cancel; Enter then presses the focused button.
      {"Tab then Enter", {XK_Tab, XK_Return}, false},
      {"Enter", {XK_Return}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(OpenDialog(), 0u);
    for (const unsigned long key : c.keys) PressKey(display, key);
    ASSERT_EQ(dialog->WaitFor(kPatience), 0) << dialog->Stderr();
    EXPECT_EQ(fs::exists(settingsFile), c.saves);
  }
  const std::string text = ReadText(settingsFile);
  for (const char* line : {"Delay=8", "Effects=True", "Speed=150"}) {
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
}

TEST_F(DialogE2ETest, RefusedSaveShowsTheErrorAndKeepsTheDialog) {
  // A folder where the file belongs: the write is refused even for root.
  fs::create_directories(settingsFile);
  ASSERT_NE(OpenDialog(), 0u);
  PressKey(display, XK_Return);
  EXPECT_TRUE(WaitUntil(kPatience, [&] { return FindTopLevel(display, "Error") != 0; }))
      << DescribeNamed(display, "Error") << "; " << dialog->Stderr();
  Settle();
  EXPECT_TRUE(dialog->Running()) << dialog->Stderr();
  EXPECT_NE(FindTopLevel(display, kDialogTitle), 0u);
}

TEST_F(DialogE2ETest, LowColourDisplayMakesTheDialogTallerWithTheWarning) {
  XvfbServer lowColour{"800x600x8"};
  ASSERT_TRUE(lowColour.Ready());
  const Window window = OpenDialogOn(lowColour);
  ASSERT_NE(window, 0u);
  const Box box = RootGeometry(display, window);
  EXPECT_EQ(box.width, 421);
  EXPECT_EQ(box.height, 380);
  const Box warning{2, 286, 417, 57};
  const std::optional<Box> red = BoundsOf(ReadArea(display, window, warning), warning, IsRed);
  ASSERT_TRUE(red.has_value());
  EXPECT_GT(red->width, 400);
  EXPECT_GT(red->height, 50);
  // The delay label reads as text, not as a black block: most of its box
  // stays the dialog's grey.
  const Box label{41, 185, 193, 15};
  const std::vector<Rgb> pixels = ReadArea(display, window, label);
  const auto dark = std::count_if(pixels.begin(), pixels.end(), [](const Rgb& c) {
    return c.red < 64 && c.green < 64 && c.blue < 64;
  });
  EXPECT_GT(dark, 0);
  EXPECT_LT(dark * 3, static_cast<long>(pixels.size()));
}

// The glyphs and the logo keep their transparent parts on a 256-colour
// display too: no black square around them.
TEST_F(DialogE2ETest, LowColourDisplayDrawsGlyphsAndLogoTransparent) {
  XvfbServer lowColour{"800x600x8"};
  ASSERT_TRUE(lowColour.Ready());
  const Window window = OpenDialogOn(lowColour);
  ASSERT_NE(window, 0u);
  const auto isBlack = [](const Rgb& c) { return c.red < 40 && c.green < 40 && c.blue < 40; };
  const Box okButton{17, 249, 128, 30};
  const std::vector<Rgb> button = ReadArea(display, window, okButton);
  const std::optional<Box> glyph = BoundsOf(button, okButton, IsGreen);
  ASSERT_TRUE(glyph.has_value());
  const std::vector<Rgb> glyphPixels = ReadArea(display, window, *glyph);
  EXPECT_EQ(std::count_if(glyphPixels.begin(), glyphPixels.end(), isBlack), 0);

  geometry = RootGeometry(display, window);
  Click(display, geometry.x + 336 + 37, geometry.y + 62 + 12);
  Window about = 0;
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return (about = FindTopLevel(display, kAboutTitle)) != 0; }))
      << DescribeNamed(display, kAboutTitle);
  // Drawn once the program sits still.
  Settle();
  const resources::IndexedImage logo = resources::Logo();
  const std::vector<Rgb> logoPixels = ReadArea(display, about, {16, 16, logo.width, logo.height});
  ASSERT_EQ(logoPixels.size(), logo.indices.size());
  int transparent = 0, blackWhereTransparent = 0;
  for (std::size_t i = 0; i < logo.indices.size(); ++i) {
    if (logo.indices[i] != logo.transparentIndex) continue;
    ++transparent;
    if (isBlack(logoPixels[i])) ++blackWhereTransparent;
  }
  EXPECT_GT(transparent, 0);
  EXPECT_EQ(blackWhereTransparent, 0);
}

// The delay box keeps what the user made of it when the other controls are
// used afterwards, and Save writes it.
TEST_F(DialogE2ETest, ChangedDelaySurvivesTheOtherControls) {
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* saved;
  };
  const Case cases[] = {
      {"two steps up", [this] {
         for (int i = 0; i < 2; ++i) {
           ClickAt(248 + 49 - 8, 181 + 6);
           Settle();
         }
       }, "Delay=10"},
      {"typed", [this] {
         ClickAt(248 + 15, 181 + 12);
         PressKey(display, XK_End);
         PressKey(display, XK_BackSpace);
         TypeText(display, "3");
       }, "Delay=3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(settingsFile);
    ASSERT_NE(OpenDialog(), 0u);
    c.change();
    Settle();
    // The check box redraws every control from the model.
    ClickAt(24 + 40 + 8, 47 + 24 + 8);
    Settle();
    PressKey(display, XK_Return);
    ASSERT_EQ(dialog->WaitFor(kPatience), 0) << dialog->Stderr();
    const std::string text = ReadText(settingsFile);
    EXPECT_NE(text.find(c.saved), std::string::npos) << text;
    EXPECT_NE(text.find("Effects=False"), std::string::npos) << text;
  }
}

// A delay out of range shows as the delay a save writes as soon as the box
// is left: one BackSpace after it then takes off the last digit of what is
// shown ("10" gives 1), not of what was typed ("99" would give 9).
TEST_F(DialogE2ETest, LeftDelayBoxShowsTheClampedDelay) {
  ASSERT_NE(OpenDialog(), 0u);
  ClickAt(248 + 15, 181 + 12);
  PressKey(display, XK_End);
  PressKey(display, XK_BackSpace);
  TypeText(display, "99");
  PressKey(display, XK_Tab);  // to Order Form
  Settle();
  ClickAt(248 + 15, 181 + 12);
  PressKey(display, XK_End);
  PressKey(display, XK_BackSpace);
  Settle();
  PressKey(display, XK_Return);
  ASSERT_EQ(dialog->WaitFor(kPatience), 0) << dialog->Stderr();
  const std::string text = ReadText(settingsFile);
  EXPECT_NE(text.find("Delay=1\n"), std::string::npos) << text;
}

// Tab goes top to bottom, left to right from Save Settings round to the
// speed; there Page Down, Page Up, End and Home move it a tenth of its range
// or to an end, as on the desktop's track bars.
TEST_F(DialogE2ETest, TabReachesTheSpeedWhosePagesAndEndsMoveIt) {
  struct Case {
    const char* name;
    std::vector<unsigned long> keys;
    const char* saved;
  };
  const Case cases[] = {
      {"five pages from the middle to Fast", {XK_Next, XK_Next, XK_Next, XK_Next, XK_Next}, "Speed=300\n"},
      {"a page back, and a step", {XK_Prior, XK_Left}, "Speed=119\n"},
      {"End", {XK_End}, "Speed=300\n"},
      {"Home", {XK_Home}, "Speed=3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(settingsFile);
    ASSERT_NE(OpenDialog(), 0u);
    // Save, then Cancel, Test, the web button, the switch, the speed.
    for (int i = 0; i < 5; ++i) PressKey(display, XK_Tab);
    for (const unsigned long key : c.keys) PressKey(display, key);
    Settle();
    PressKey(display, XK_Return);
    ASSERT_EQ(dialog->WaitFor(kPatience), 0) << dialog->Stderr();
    const std::string text = ReadText(settingsFile);
    EXPECT_NE(text.find(c.saved), std::string::npos) << text;
  }
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Like a tool window on the desktop the dialogs come from: no taskbar or
// pager entry, and a close box as the only window button.
TEST_F(DialogE2ETest, DialogsAskForNoTaskbarEntryAndOnlyACloseBox) {
  const Window window = OpenDialog();
  ASSERT_NE(window, 0u);
  ClickAt(336 + 37, 62 + 12);
  Window about = 0;
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return (about = FindTopLevel(display, kAboutTitle)) != 0; }))
      << DescribeNamed(display, kAboutTitle);
  constexpr long kFunctionsFlag = 1, kDecorationsFlag = 2, kMove = 4, kClose = 32;
  constexpr long kMinimiseButton = 32, kMaximiseButton = 64;
  for (const auto& [name, shown] : {std::pair{"settings", window}, std::pair{"about", about}}) {
    SCOPED_TRACE(name);
    // The hints are written just after the window maps.
    std::vector<std::string> states;
    EXPECT_TRUE(WaitUntil(kPatience, [&, shown = shown] {
      states = AtomNames(display, shown, "_NET_WM_STATE");
      return Has(states, "_NET_WM_STATE_SKIP_TASKBAR") && Has(states, "_NET_WM_STATE_SKIP_PAGER") &&
             LongValues(display, shown, "_MOTIF_WM_HINTS").size() >= 3;
    })) << states.size() << " states, " << LongValues(display, shown, "_MOTIF_WM_HINTS").size() << " Motif values";
    const std::vector<long> motif = LongValues(display, shown, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_TRUE(motif[0] & kFunctionsFlag);
    EXPECT_TRUE(motif[0] & kDecorationsFlag);
    EXPECT_EQ(motif[1], kMove | kClose);
    EXPECT_EQ(motif[2] & (kMinimiseButton | kMaximiseButton), 0);
  }
}

// A second copy started with another environment (as through su, sudo -u
// or ssh) finds the same lock and ends at once, silently, with a status
// that says it did not open.
TEST_F(DialogE2ETest, SecondCopyWithAnotherEnvironmentEndsAtOnce) {
  ASSERT_NE(OpenDialog(), 0u);
  TempFolder otherHome;
  SaverProcess second(DALVANE_PROGRAM, {"/c"}, server.Name(), otherHome.Path());
  EXPECT_EQ(second.WaitFor(kPatience), 2) << second.Stderr();
  EXPECT_EQ(second.Stderr(), "");
  EXPECT_TRUE(dialog->Running());
}

// Under a window manager the 256-colour dialog is 380 pixels tall with its
// frame, and the manager offers no maximise or resize for it. (Openbox
// keeps minimise for every window whatever the hints ask for.)
TEST_F(DialogE2ETest, UnderAWindowManagerTheLowColourDialogIsThatTallFrameIncluded) {
  XvfbServer lowColour{"800x600x8"};
  ASSERT_TRUE(lowColour.Ready());
  display = lowColour.Connection();
  SaverProcess manager("/usr/bin/openbox", {}, lowColour.Name(), home.Path());
  // The program's windows go to a manager that takes windows on, not one
  // still starting.
  const std::string managerSaw = WaitForWindowManager(display, 20000ms);
  ASSERT_EQ(managerSaw, "") << manager.Stderr();
  dialog = std::make_unique<SaverProcess>(DALVANE_PROGRAM, std::vector<std::string>{"/c"}, lowColour.Name(),
                                          home.Path());
  // The dialog is mapped, then handed to the window manager afresh with its
  // hints: look at it once its frame has settled, each time anew.
  int outer = 0, inner = 0;
  std::vector<std::string> actions;
  const auto settled = [&] {
    const Window window = FindNamed(display, kDialogTitle);
    if (window == 0) return false;
    const Window frame = TopLevelAncestor(display, window);
    XWindowAttributes attributes{};
    if (frame == window || XGetWindowAttributes(display, frame, &attributes) == 0) return false;
    outer = attributes.height + 2 * attributes.border_width;
    inner = RootGeometry(display, window).height;
    actions = AtomNames(display, window, "_NET_WM_ALLOWED_ACTIONS");
    return outer == 380 && Has(actions, "_NET_WM_ACTION_CLOSE");
  };
  EXPECT_TRUE(WaitUntil(20000ms, settled))
      << "outer " << outer << ", inside " << inner << "; " << DescribeNamed(display, kDialogTitle)
      << "; window manager " << (manager.Running() ? "running" : "ended") << "; " << dialog->Stderr()
      << manager.Stderr();
  EXPECT_LT(inner, 380);
  for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_FALSE(Has(actions, refused)) << refused;
  }
}

TEST_F(DialogE2ETest, AboutBoxClosesOnBackgroundClickNotOnThePanel) {
  ASSERT_NE(OpenDialog(), 0u);
  ClickAt(336 + 37, 62 + 12);
  Window about = 0;
  ASSERT_TRUE(WaitUntil(kPatience, [&] { return (about = FindTopLevel(display, kAboutTitle)) != 0; }))
      << DescribeNamed(display, kAboutTitle);
  const Box box = RootGeometry(display, about);
  EXPECT_EQ(box.width, 329);
  EXPECT_EQ(box.height, 213);
  struct Case {
    const char* where;
    int x, y;
    bool closes;
  };
  for (const Case& c : {Case{"logo", 8 + 40, 8 + 20, false}, Case{"label", 8 + 30, 8 + 85, false},
                        Case{"panel", 8 + 250, 8 + 140, false}, Case{"background", 4, 190, true}}) {
    Click(display, box.x + c.x, box.y + c.y);
    if (c.closes) {
      EXPECT_TRUE(WaitUntil(kPatience, [&] { return FindTopLevel(display, kAboutTitle) == 0; }))
          << c.where << ": " << DescribeNamed(display, kAboutTitle);
    } else {
      Settle();
      EXPECT_NE(FindTopLevel(display, kAboutTitle), 0u) << c.where << ": " << DescribeNamed(display, kAboutTitle);
    }
  }
  EXPECT_TRUE(dialog->Running());
}

TEST_F(DialogE2ETest, DocumentsAndWebOpenWithTheOpenerFromThePictureFolder) {
  // A stand-in opener on PATH records where it ran and what it got.
  const fs::path bin = home.Path() / "bin";
  const fs::path record = home.Path() / "opened.txt";
  const fs::path pictures = home.Path() / "pictures";
  fs::create_directories(bin);
  fs::create_directories(pictures);
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\necho \"$(pwd) $1\" >> '" << record.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const fs::path settings = home.Path() / ".config" / "dalvane";
  fs::create_directories(settings);
  std::ofstream(settings / "Dalvane.INI") << "[Config]\nImageDir=" << pictures.string() << "\n";
  const std::string oldPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  const Window window = OpenDialog();
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_NE(window, 0u);
  struct Case {
    int x, y;
    std::string line;
  };
  const Case cases[] = {
      {331 + 40, 181 + 12, pictures.string() + " OrderForm.rtf"},
      {336 + 37, 118 + 12, pictures.string() + " Readme.doc"},
      {11 + 200, 8 + 12, pictures.string() + " " DALVANE_WEB_ADDRESS},
  };
  std::string expected;
  for (const Case& c : cases) {
    ClickAt(c.x, c.y);
    expected += c.line + "\n";
    EXPECT_TRUE(WaitUntil(kPatience, [&] { return ReadText(record) == expected; })) << ReadText(record);
  }
  // The opener has ended and was reaped: no zombie child remains.
  std::string children;
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    children = ReadText("/proc/" + std::to_string(dialog->Pid()) + "/task/" + std::to_string(dialog->Pid()) +
                        "/children");
    return children.empty();
  })) << "children left: " << children;
}

TEST_F(DialogE2ETest, TestRunShowsTheShowOverTheDialogAndReturnsToIt) {
  const fs::path settings = home.Path() / ".config" / "dalvane";
  fs::create_directories(settings);
  std::ofstream(settings / "Dalvane.INI") << "[Config]\nImageDir=" << DALVANE_TEST_PICTURES << "\n";
  const std::string before = ReadText(settings / "Dalvane.INI");
  ASSERT_NE(OpenDialog(), 0u);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const Box corner{geometry.x + 5, geometry.y + 40, 1, 1};
    const std::vector<Rgb> face = ReadArea(display, DefaultRootWindow(display), corner);
    ASSERT_EQ(face.size(), 1u);
    const auto cornerIsFace = [&] {
      const std::vector<Rgb> now = ReadArea(display, DefaultRootWindow(display), corner);
      return now.size() == 1 && now[0].red == face[0].red && now[0].green == face[0].green &&
             now[0].blue == face[0].blue;
    };
    ClickAt(315 + 44, 249 + 15);
    // The show covers the screen with a picture, and takes keys from then on.
    EXPECT_EQ(WaitForShowPicture(display, kPatience), "") << dialog->Stderr();
    PressKey(display, XK_a);
    EXPECT_TRUE(WaitUntil(kPatience, cornerIsFace)) << "the dialog did not come back; " << dialog->Stderr();
    Settle();
    EXPECT_TRUE(dialog->Running()) << dialog->Stderr();
  }
  MovePointer(display, geometry.x + 200, geometry.y + 230);
  PressKey(display, XK_Escape);
  ASSERT_EQ(dialog->WaitFor(kPatience), 0) << dialog->Stderr();
  EXPECT_EQ(ReadText(settings / "Dalvane.INI"), before);
}

TEST_F(DialogE2ETest, HostWindowOwnsTheDialogAndGetsTheFocusBack) {
  const Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 300, 200, 0, 0, 0);
  XStoreName(display, host, "host");
  XMapWindow(display, host);
  XSync(display, False);
  XSetInputFocus(display, host, RevertToParent, CurrentTime);
  XSync(display, False);
  const Window window = OpenDialog();
  ASSERT_NE(window, 0u);
  Window owner = 0;
  EXPECT_TRUE(XGetTransientForHint(display, window, &owner));
  EXPECT_EQ(owner, host);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
  bool isModal = false;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 16, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success && data != nullptr) {
    for (unsigned long i = 0; i < count; ++i) isModal |= reinterpret_cast<unsigned long*>(data)[i] == modal;
    XFree(data);
  }
  EXPECT_TRUE(isModal);
  PressKey(display, XK_Escape);
  ASSERT_EQ(dialog->WaitFor(kPatience), 0) << dialog->Stderr();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  EXPECT_EQ(focus, host);
}

}  // namespace
}  // namespace dalvane::e2e
