// Ending the show when a password is required: the program built against
// the tests' PAM configuration, whose module takes one known password.
#include <gtest/gtest.h>

#include "SaverProcess.h"
#include "XHelpers.h"
#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;

// How long a state may take to come on a busy machine; waits end as soon as it does.
constexpr auto kPatience = 20000ms;

bool IsYellow(const Rgb& c) { return c.red > 200 && c.green > 200 && c.blue < 100; }

class PasswordE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    display = server.Connection();
    UseDelay(1);
  }
  void UseDelay(int seconds, int speed = 300) {
    WriteSettings(home.Path(), "[Config]\nDelay=" + std::to_string(seconds) + "\nSpeed=" + std::to_string(speed) +
                                   "\nImageDir=" + DALVANE_TEST_PICTURES + "\n[Desktop]\nScreenSaveUsePassword=1\n");
  }
  void TearDown() override { unsetenv("DALVANE_TEST_PAM_MODE"); }

  void StartShow() {
    show = std::make_unique<SaverProcess>(DALVANE_PAM_PROBE_PROGRAM, std::vector<std::string>{"/s"}, server.Name(),
                                          home.Path());
    ASSERT_TRUE(show->Started());
    ASSERT_EQ(WaitForShowPicture(display, kPatience), "") << show->Stderr();
  }

  // The show has handled all it was sent.
  void Settle() {
    XSync(display, False);
    ASSERT_EQ(WaitForQuiet(show->Pid(), kPatience), "") << show->Stderr();
  }

  // The prompt sits in the middle of the 800 x 600 show: its grey face
  // around a white password field.
  bool PromptShown() {
    const std::vector<Rgb> face = ReadArea(display, DefaultRootWindow(display), {235, 240, 1, 1});
    const std::vector<Rgb> field = ReadArea(display, DefaultRootWindow(display), {390, 287, 1, 1});
    return face.size() == 1 && field.size() == 1 && face[0].red == 192 && face[0].green == 192 &&
           face[0].blue == 192 && field[0].red == 255 && field[0].green == 255 && field[0].blue == 255;
  }

  // A key brings the prompt up (once a running transition has finished);
  // the answer is typed and sent with Enter.
  void BringUpPrompt() {
    PressKey(display, XK_space);
    ASSERT_TRUE(WaitUntil(kPatience, [&] { return PromptShown(); })) << "no prompt; " << show->Stderr();
  }

  void Answer(const std::string& password) {
    BringUpPrompt();
    TypeText(display, password);
    PressKey(display, XK_Return);
  }

  bool NoticeShown() {
    const std::vector<Rgb> pixels = ReadArea(display, DefaultRootWindow(display), {0, 0, 800, 120});
    int yellow = 0;
    for (const Rgb& pixel : pixels) yellow += IsYellow(pixel) ? 1 : 0;
    return yellow > 50;
  }

  XvfbServer server{"800x600x24"};
  TempFolder home;
  Display* display = nullptr;
  std::unique_ptr<SaverProcess> show;
};

TEST_F(PasswordE2ETest, RightPasswordEndsTheShowWrongOneKeepsIt) {
  StartShow();
  BringUpPrompt();
  // The pictures go on changing underneath while the prompt waits.
  const Box corner{10, 500, 40, 40};
  const std::vector<Rgb> before = ReadArea(display, DefaultRootWindow(display), corner);
  EXPECT_TRUE(WaitUntil(kPatience, [&] {
    const std::vector<Rgb> now = ReadArea(display, DefaultRootWindow(display), corner);
    return !std::equal(now.begin(), now.end(), before.begin(), before.end(), [](const Rgb& a, const Rgb& b) {
      return a.red == b.red && a.green == b.green && a.blue == b.blue;
    });
  })) << "the corner under the prompt kept its picture";
  TypeText(display, "wrong-horse");
  PressKey(display, XK_Return);
  // Checked and refused: the prompt goes, the show stays.
  EXPECT_TRUE(WaitUntil(kPatience, [&] { return !PromptShown(); })) << "the prompt stayed";
  Settle();
  EXPECT_TRUE(show->Running()) << show->Stderr();
  Answer(DALVANE_TEST_PAM_PASSWORD);
  EXPECT_EQ(show->WaitFor(kPatience), 0) << show->Stderr();
}

TEST_F(PasswordE2ETest, CancelledPromptKeepsTheShow) {
  StartShow();
  BringUpPrompt();
  TypeText(display, "abc");
  PressKey(display, XK_Escape);
  EXPECT_TRUE(WaitUntil(kPatience, [&] { return !PromptShown(); })) << "the prompt stayed";
  Settle();
  EXPECT_TRUE(show->Running()) << show->Stderr();
  Answer(DALVANE_TEST_PAM_PASSWORD);
  EXPECT_EQ(show->WaitFor(kPatience), 0) << show->Stderr();
}

// A typed password leaves no copy in the program's memory once the prompt
// has closed: not when it was cancelled, and not when a long one (which
// outgrows any small buffer) was checked.
TEST_F(PasswordE2ETest, TypedPasswordLeavesNoCopyInMemory) {
  const std::string typed = "q7wz3kx9mv2tr8bn5yh4lp6cs1dg0fj9ea7uk3xo2iw8nz5qr4tm1vb6yc0hs3";
  const std::vector<std::string> pieces = {typed.substr(0, 8), typed.substr(typed.size() - 8)};
  struct Case {
    const char* name;
    unsigned long closingKey;
  };
  StartShow();
  for (const Case& c : {Case{"cancelled", XK_Escape}, Case{"checked", XK_Return}}) {
    SCOPED_TRACE(c.name);
    BringUpPrompt();
    TypeText(display, typed);
    ASSERT_TRUE(WaitUntil(kPatience, [&] { return ProcessMemoryHolds(show->Pid(), pieces); }))
        << "the typed password never reached the field";
    PressKey(display, c.closingKey);
    ASSERT_TRUE(WaitUntil(kPatience, [&] { return !PromptShown(); })) << "the prompt stayed";
    Settle();
    ASSERT_TRUE(show->Running()) << show->Stderr();
    EXPECT_FALSE(ProcessMemoryHolds(show->Pid(), pieces)) << "a copy of the password is left in memory";
  }
}

// The slowest transitions, one a second: the prompt is nearly always up over
// one, whose steps handle its keys. Typed at once, the keys and the Escape
// that closes it are all handled inside that transition; the box still goes
// at once, and the next key brings it back, rather than both waiting for
// the transition's last block.
TEST_F(PasswordE2ETest, PromptClosedDuringATransitionGoesAtOnce) {
  // Speed 100: transitions of 11.4 s, as on every screen, long enough to be
  // running when the prompt closes and short enough to end within the patience.
  UseDelay(1, 100);
  StartShow();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    BringUpPrompt();
    std::this_thread::sleep_for(1500ms);  // the next transition starts under the prompt
    TypeText(display, "abc");
    PressKey(display, XK_Escape);
    EXPECT_TRUE(WaitUntil(1500ms, [&] { return !PromptShown(); })) << "the closed prompt stayed";
  }
  EXPECT_TRUE(show->Running()) << show->Stderr();
}

TEST_F(PasswordE2ETest, UncheckablePasswordKeepsTheShowWithANotice) {
  setenv("DALVANE_TEST_PAM_MODE", "unavailable", 1);
  // The next picture replaces the notice: give it time to be seen.
  UseDelay(10);
  StartShow();
  Answer(DALVANE_TEST_PAM_PASSWORD);
  EXPECT_TRUE(WaitUntil(kPatience, [&] { return NoticeShown(); })) << "no notice; " << show->Stderr();
  Settle();
  EXPECT_TRUE(show->Running()) << show->Stderr();
}

TEST_F(PasswordE2ETest, PasswordChangeDialogIsOwnedByTheCallerAndClosesOnSuccess) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    bool closesByItself;
  };
  const Case cases[] = {
      {"right current password", {DALVANE_TEST_PAM_PASSWORD, "new-horse", "new-horse"}, true},
      {"wrong current password", {"wrong-horse"}, false},
  };
  const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
  XMapWindow(display, owner);
  XSync(display, False);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess change(DALVANE_PAM_PROBE_PROGRAM, {"/a", std::to_string(owner)}, server.Name(), home.Path());
    Window dialog = 0;
    ASSERT_TRUE(WaitUntil(kPatience, [&] { return (dialog = FindTopLevel(display, "Change Password")) != 0; }))
        << DescribeNamed(display, "Change Password") << "; " << change.Stderr();
    Window transientFor = 0;
    // The owner is named just after the window maps.
    EXPECT_TRUE(WaitUntil(kPatience, [&] { return XGetTransientForHint(display, dialog, &transientFor) != 0; }))
        << "no WM_TRANSIENT_FOR";
    EXPECT_EQ(transientFor, owner);
    // No taskbar or pager entry, as for every dialog of the saver; these
    // states too are written once the window has mapped.
    for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
      std::vector<std::string> states;
      EXPECT_TRUE(WaitUntil(kPatience, [&] {
        states = AtomNames(display, dialog, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), state) != states.end();
      })) << state << " missing from " << states.size() << " states";
    }
    const Box box = RootGeometry(display, dialog);
    MovePointer(display, box.x + 20, box.y + 20);
    for (const std::string& answer : c.answers) {
      // Each answer once the conversation waits for it: the program sits
      // still with its next question up.
      XSync(display, False);
      ASSERT_EQ(WaitForQuiet(change.Pid(), kPatience), "") << change.Stderr();
      TypeText(display, answer);
      PressKey(display, XK_Return);
    }
    XSync(display, False);
    if (c.closesByItself) {
      EXPECT_EQ(change.WaitFor(kPatience), std::optional<int>(0)) << change.Stderr();
    } else {
      ASSERT_EQ(WaitForQuiet(change.Pid(), kPatience), "") << change.Stderr();
      EXPECT_NE(FindTopLevel(display, "Change Password"), 0u) << DescribeNamed(display, "Change Password");
      PressKey(display, XK_Escape);
      EXPECT_EQ(change.WaitFor(kPatience), 0) << change.Stderr();
    }
  }
}

}  // namespace
}  // namespace dalvane::e2e
