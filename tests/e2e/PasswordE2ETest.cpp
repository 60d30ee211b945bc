// Ending the show when a password is required: the program built against
// the tests' PAM configuration, whose module takes one known password.
#include <gtest/gtest.h>

#include "SaverProcess.h"
#include "XHelpers.h"
#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <thread>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;

bool IsYellow(const Rgb& c) { return c.red > 200 && c.green > 200 && c.blue < 100; }

class PasswordE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    display = server.Connection();
    WriteSettings(home.Path(), std::string("[Config]\nDelay=1\nSpeed=300\nImageDir=") + DALVANE_TEST_PICTURES +
                                   "\n[Desktop]\nScreenSaveUsePassword=1\n");
  }
  void TearDown() override { unsetenv("DALVANE_TEST_PAM_MODE"); }

  void StartShow() {
    show = std::make_unique<SaverProcess>(DALVANE_PAM_PROBE_PROGRAM, std::vector<std::string>{"/s"}, server.Name(),
                                          home.Path());
    ASSERT_TRUE(show->Started());
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(show->Running()) << show->Stderr();
  }

  // A key brings the prompt up; the answer is typed and sent with Enter.
  void Answer(const std::string& password) {
    PressKey(display, XK_space);
    std::this_thread::sleep_for(500ms);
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
  Answer("wrong-horse");
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(show->Running()) << show->Stderr();
  // The show keeps changing pictures underneath while the prompt waits.
  Answer(DALVANE_TEST_PAM_PASSWORD);
  EXPECT_EQ(show->WaitFor(5000ms), 0) << show->Stderr();
}

TEST_F(PasswordE2ETest, CancelledPromptKeepsTheShow) {
  StartShow();
  PressKey(display, XK_space);
  std::this_thread::sleep_for(500ms);
  TypeText(display, "abc");
  PressKey(display, XK_Escape);
  std::this_thread::sleep_for(1000ms);
  EXPECT_TRUE(show->Running());
  Answer(DALVANE_TEST_PAM_PASSWORD);
  EXPECT_EQ(show->WaitFor(5000ms), 0) << show->Stderr();
}

TEST_F(PasswordE2ETest, UncheckablePasswordKeepsTheShowWithANotice) {
  setenv("DALVANE_TEST_PAM_MODE", "unavailable", 1);
  StartShow();
  Answer(DALVANE_TEST_PAM_PASSWORD);
  EXPECT_TRUE(WaitUntil(3000ms, [&] { return NoticeShown(); }));
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(show->Running());
}

}  // namespace
}  // namespace dalvane::e2e
