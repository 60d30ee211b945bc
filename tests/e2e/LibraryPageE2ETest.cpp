// The photo library page as a user meets it: opened from the settings
// dialog of the real program on a private Xvfb, driven with XTest, its
// result read back from the settings file and from the screen.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "SaverProcess.h"
#include "XHelpers.h"
#include "XvfbServer.h"
#include "resources/generator/JpegWriter.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kDialogTitle = "Dalvane Lite Settings";
constexpr const char* kPageTitle = "My Pictures";
constexpr const char* kChooserTitle = "Choose the folder of your pictures";
// Where the page's controls are, in its own coordinates: a point inside each.
constexpr int kMyFolderX = 24 + 8, kMyFolderY = 48 + 9;
constexpr int kFolderTextX = 42 + 100, kFolderTextY = 70 + 12;
constexpr int kCancelX = 303 + 43, kCancelY = 288 + 15;
// The settings dialog's button for the page, and its Test button.
constexpr Box kMyPicturesButton{331, 214, 81, 25};
constexpr int kTestX = 315 + 44, kTestY = 249 + 15;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Presses a key with another held down (Alt for a mnemonic, Shift for a capital).
void PressWith(Display* display, unsigned long modifier, unsigned long keysym) {
  const KeyCode held = XKeysymToKeycode(display, modifier);
  XTestFakeKeyEvent(display, held, True, CurrentTime);
  PressKey(display, keysym);
  XTestFakeKeyEvent(display, held, False, CurrentTime);
  XSync(display, False);
}

// Any printable ASCII text, Shift where the keyboard needs it.
void TypeAnyText(Display* display, const std::string& text) {
  for (const char c : text) {
    char name[2] = {c, '\0'};
    KeySym keysym = XStringToKeysym(name);
    if (keysym == NoSymbol) keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (XkbKeycodeToKeysym(display, code, 0, 0) == keysym) {
      PressKey(display, keysym);
    } else {
      PressWith(display, XK_Shift_L, keysym);
    }
  }
}

// Replaces the whole text of the focused field.
void ReplaceText(Display* display, const std::string& text) {
  PressKey(display, XK_Home);
  PressWith(display, XK_Shift_L, XK_End);
  TypeAnyText(display, text);
}

// A picture whose left half is one colour and right half another.
std::vector<std::uint8_t> TwoHalves(int width, int height, Rgb left, Rgb right) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb& c = x < width / 2 ? left : right;
      samples.insert(samples.end(), {static_cast<std::uint8_t>(c.red), static_cast<std::uint8_t>(c.green),
                                     static_cast<std::uint8_t>(c.blue)});
    }
  }
  return resources::EncodeJpeg({width, height, resources::SampleLayout::Rgb, samples}, {90, false});
}

constexpr Rgb kRed{230, 20, 20}, kBlue{20, 20, 230};

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.red - b.red) < 40 && std::abs(a.green - b.green) < 40 && std::abs(a.blue - b.blue) < 40;
}

class LibraryPageE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    display = server.Connection();
    settingsFile = home.Path() / ".config" / "dalvane" / "Dalvane.INI";
    fs::create_directories(library);
    const std::vector<std::uint8_t> picture = TwoHalves(800, 600, kRed, kBlue);
    std::ofstream(library / "IMG_0001.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    // The toolkit's own folder chooser, the same on every machine (the
    // desktop's GTK one, where installed, is another program's window).
    const fs::path preferences = home.Path() / ".fltk" / "fltk.org";
    fs::create_directories(preferences);
    std::ofstream(preferences / "fltk.prefs") << "; FLTK preferences file format 1.0\n; vendor: fltk.org\n"
                                                 "; application: fltk\n\n[./options]\n\nFNFCUsesGTK:0\n";
  }

  // The settings dialog, then the page from its button; the pointer rests
  // on the page so keys reach it.
  Window OpenPage(const std::string& settings) {
    WriteSettings(home.Path(), settings);
    before = ReadBytes(settingsFile);
    dialog = std::make_unique<SaverProcess>(DALVANE_PROGRAM, std::vector<std::string>{"/c"}, server.Name(),
                                            home.Path());
    Window window = 0;
    EXPECT_TRUE(WaitUntil(5000ms, [&] { return (window = FindTopLevel(display, kDialogTitle)) != 0; }))
        << dialog->Stderr();
    if (window == 0) return 0;
    dialogBox = RootGeometry(display, window);
    Settle();
    Click(display, dialogBox.x + kMyPicturesButton.x + kMyPicturesButton.width / 2,
          dialogBox.y + kMyPicturesButton.y + kMyPicturesButton.height / 2);
    Window page = 0;
    EXPECT_TRUE(WaitUntil(3000ms, [&] { return (page = FindTopLevel(display, kPageTitle)) != 0; }))
        << dialog->Stderr();
    if (page == 0) return 0;
    pageBox = RootGeometry(display, page);
    MovePointer(display, pageBox.x + 300, pageBox.y + 20);
    Settle();
    return page;
  }

  // The dialog (with its page and the chooser, all one program) has taken in
  // all that was sent to it and waits for more.
  void Settle() {
    XSync(display, False);
    EXPECT_EQ(WaitForQuiet(dialog->Pid(), 10000ms), "") << dialog->Stderr();
  }

  void ClickOnPage(int x, int y) {
    Click(display, pageBox.x + x, pageBox.y + y);
    Settle();
  }
  bool PageGone() {
    return WaitUntil(3000ms, [&] { return FindTopLevel(display, kPageTitle) == 0; });
  }
  // Closes the settings dialog with Esc, which writes nothing of its own.
  void CloseDialog() {
    MovePointer(display, dialogBox.x + 200, dialogBox.y + 230);
    PressKey(display, XK_Escape);
    EXPECT_EQ(dialog->WaitFor(3000ms), std::optional<int>(0)) << dialog->Stderr();
  }
  std::string Saved() { return ReadBytes(settingsFile); }
  bool Has(const std::string& line) { return Saved().find(line + "\n") != std::string::npos; }

  XvfbServer server{"1024x768x24"};
  TempFolder home;
  fs::path library = home.Path() / "My Photos";
  fs::path settingsFile;
  Display* display = nullptr;
  std::unique_ptr<SaverProcess> dialog;
  Box dialogBox, pageBox;
  std::string before;
};

// A new user: "A folder of mine" opens the chooser, the folder is chosen
// there, OK writes it, and a Test run then shows its pictures.
TEST_F(LibraryPageE2ETest, FolderFromTheChooserIsSavedAndShownByATestRun) {
  const Window page = OpenPage("[Config]\nDelay=10\nSpeed=300\n");
  ASSERT_NE(page, 0u);
  EXPECT_EQ(pageBox.width, 401);
  EXPECT_EQ(pageBox.height, 328);
  ClickOnPage(kMyFolderX, kMyFolderY);
  ASSERT_TRUE(WaitUntil(5000ms, [&] { return FindTopLevel(display, kChooserTitle) != 0; })) << dialog->Stderr();
  Settle();
  // It opens on the home folder, its name in the chooser's field: the
  // folder's name after it, Enter to go there and Enter again to take it.
  PressKey(display, XK_End);
  TypeAnyText(display, library.filename().string());
  PressKey(display, XK_Return);
  Settle();
  PressKey(display, XK_Return);
  ASSERT_TRUE(WaitUntil(3000ms, [&] { return FindTopLevel(display, kChooserTitle) == 0; }));
  Settle();
  EXPECT_EQ(Saved(), before) << "nothing is written before OK";
  PressKey(display, XK_Return);
  ASSERT_TRUE(PageGone());
  for (const std::string& line : std::vector<std::string>{"[Library]", "Folder=" + library.string(),
                                                          "Recursive=True", "Fit=Fit", "Caption=None"}) {
    EXPECT_TRUE(Has(line)) << line << " in\n" << Saved();
  }
  EXPECT_TRUE(Saved().starts_with(before)) << "the other settings stay as they were";

  // The dialog is still open; its Test run shows the folder's picture.
  Click(display, dialogBox.x + kTestX, dialogBox.y + kTestY);
  EXPECT_TRUE(WaitUntil(3000ms, [&] {
    return Near(ReadArea(display, DefaultRootWindow(display), {200, 384, 1, 1}).at(0), kRed) &&
           Near(ReadArea(display, DefaultRootWindow(display), {824, 384, 1, 1}).at(0), kBlue);
  })) << dialog->Stderr();
  PressKey(display, XK_a);
  ASSERT_TRUE(WaitUntil(3000ms, [&] { return FindTopLevel(display, kDialogTitle) != 0; }));
  Settle();
  CloseDialog();
  EXPECT_TRUE(Has("Folder=" + library.string()));
}

// The keyboard alone, as in the settings dialog: mnemonics choose, Tab
// reaches the folder's field, Enter is OK.
TEST_F(LibraryPageE2ETest, MnemonicsChooseAndEnterSaves) {
  const Window page = OpenPage("[Config]\r\nDelay=4\r\n[Library]\r\nFolder=" + library.string() + "\r\n");
  ASSERT_NE(page, 0u);
  PressWith(display, XK_Alt_L, XK_l);  // Fi&ll
  PressWith(display, XK_Alt_L, XK_a);  // D&ate taken
  PressWith(display, XK_Alt_L, XK_s);  // Include &subfolders, off
  PressKey(display, XK_Return);
  ASSERT_TRUE(PageGone());
  for (const char* line : {"Fit=Fill\r", "Caption=Date\r", "Recursive=False\r", "Delay=4\r"}) {
    EXPECT_TRUE(Has(line)) << line << " in\n" << Saved();
  }
  CloseDialog();
}

// Typed in full, or from the home folder as "~/...": the file gets the whole name.
TEST_F(LibraryPageE2ETest, TypedFolderIsSaved) {
  for (const std::string& typed : {library.string(), std::string("~/My Photos")}) {
    SCOPED_TRACE(typed);
    const Window page = OpenPage("[Library]\nFolder=/somewhere/else\n");
    ASSERT_NE(page, 0u);
    ClickOnPage(kFolderTextX, kFolderTextY);
    ReplaceText(display, typed);
    PressKey(display, XK_Return);
    ASSERT_TRUE(PageGone());
    EXPECT_TRUE(Has("Folder=" + library.string())) << Saved();
    CloseDialog();
  }
}

// However the page is left without OK, the file stays byte for byte.
TEST_F(LibraryPageE2ETest, CancelAndEscapeLeaveTheFileAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"Escape", [&] { PressKey(display, XK_Escape); }},
      {"Cancel button", [&] { ClickOnPage(kCancelX, kCancelY); }},
      {"Alt+C", [&] { PressWith(display, XK_Alt_L, XK_c); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(OpenPage("; mine\r\n[Config]\r\nDelay=4\r\n[Library]\r\nFolder = " + library.string() +
                       "\r\nFit=Fill"),
              0u);
    PressWith(display, XK_Alt_L, XK_t);  // S&tretch
    PressWith(display, XK_Alt_L, XK_d);  // &Dalvane's own pictures
    c.leave();
    ASSERT_TRUE(PageGone());
    EXPECT_EQ(Saved(), before);
    CloseDialog();
    EXPECT_EQ(Saved(), before);
  }
}

TEST_F(LibraryPageE2ETest, FolderThatCannotBeReadIsRefusedAndThePageStays) {
  const Window page = OpenPage("[Config]\nDelay=4\n");
  ASSERT_NE(page, 0u);
  ClickOnPage(kMyFolderX, kMyFolderY);
  ASSERT_TRUE(WaitUntil(5000ms, [&] { return FindTopLevel(display, kChooserTitle) != 0; }));
  Settle();
  PressKey(display, XK_Escape);
  ASSERT_TRUE(WaitUntil(3000ms, [&] { return FindTopLevel(display, kChooserTitle) == 0; }));
  // Back on the page with "a folder of mine" and an empty field to type in.
  Settle();
  ClickOnPage(kFolderTextX, kFolderTextY);
  TypeAnyText(display, (home.Path() / "not-there").string());
  PressKey(display, XK_Return);
  Window error = 0;
  EXPECT_TRUE(WaitUntil(3000ms, [&] { return (error = FindTopLevel(display, "Error")) != 0; }));
  EXPECT_NE(FindTopLevel(display, kPageTitle), 0u);
  // The message comes up in the middle of the page, where the eye is, not at the pointer.
  if (error != 0) {
    const Box pageNow = RootGeometry(display, page), errorBox = RootGeometry(display, error);
    EXPECT_NEAR(errorBox.x + errorBox.width / 2, pageNow.x + pageNow.width / 2, 2);
    EXPECT_NEAR(errorBox.y + errorBox.height / 2, pageNow.y + pageNow.height / 2, 2);
  }
  EXPECT_EQ(Saved(), before);
  EXPECT_TRUE(dialog->Running());
}

}  // namespace
}  // namespace dalvane::e2e
