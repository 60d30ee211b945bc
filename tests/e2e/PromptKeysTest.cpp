// The show's password prompt reads keys through the desktop's input method,
// though the show opened none when it started: a password typed with a dead
// key reaches the check composed.
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "XvfbServer.h"
#include "saver/x11/PasswordPrompt.h"
#include "saver/x11/ToolkitDisplay.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <spawn.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace dalvane::e2e {
namespace {

// Types "´", "e", "a" and Enter into the focused window once the prompt is up.
void TypeWithADeadKey(void*) {
  char program[] = "xdotool";
  char key[] = "key";
  char delay[] = "--delay";
  char milliseconds[] = "50";
  char dead[] = "dead_acute";
  char e[] = "e";
  char a[] = "a";
  char enter[] = "Return";
  char* arguments[] = {program, key, delay, milliseconds, dead, e, a, enter, nullptr};
  pid_t pid = 0;
  posix_spawnp(&pid, program, nullptr, nullptr, arguments, environ);
}

// The show window as it is while a password is asked for: it keeps the
// keyboard and hands each key to the box.
class KeyRoutingWindow : public Fl_Window {
 public:
  explicit KeyRoutingWindow(x11::PromptKeys& keys) : Fl_Window(0, 0, 640, 480), m_keys(keys) {}
  int handle(int event) override {
    if (event != FL_KEYDOWN) return Fl_Window::handle(event);
    m_keys.Key(Fl::event_key(), std::string_view(Fl::event_text(), Fl::event_length()));
    return 1;
  }

 private:
  x11::PromptKeys& m_keys;
};

// In a child process of its own: the toolkit opens its display once, and
// death tests run before the others, while no display is open yet.
TEST(PromptKeysDeathTest, ADeadKeyComposesWhereTheShowOpenedNoInputMethod) {
  XvfbServer server("640x480x24");
  ASSERT_TRUE(server.Ready());
  setenv("DISPLAY", server.Name().c_str(), 1);
  setenv("LC_ALL", "C.UTF-8", 1);  // a locale with a compose table
  auto prompt = [] {
    if (x11::OpenToolkitDisplay(x11::InputMethod::NotOpened) == nullptr) std::exit(2);
    x11::PromptKeys keys;
    KeyRoutingWindow owner(keys);
    owner.end();
    owner.show();
    while (!owner.visible_r()) Fl::wait(0.05);
    Fl::flush();
    XSync(fl_display, False);
    // As the show holds it: every key comes to the show window.
    if (XGrabKeyboard(fl_display, fl_xid(&owner), False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
      std::exit(3);
    }
    Fl::add_timeout(0.5, TypeWithADeadKey);
    std::string typed;
    posix::TextRasterizer text;
    std::vector<core::PasswordPrompt::KeptKey> kept;
    x11::RunPasswordPrompt(
        owner, 1, text, [] {},
        [&](const std::string& password) {
          typed = password;
          return posix::PamOutcome::Verified;
        },
        kept, keys);
    std::fprintf(stderr, "typed \"%s\"\n", typed.c_str());
    std::exit(typed == "\xc3\xa9" "a" ? 0 : 1);
  };
  EXPECT_EXIT(prompt(), testing::ExitedWithCode(0), "typed \"\xc3\xa9" "a\"");
}

}  // namespace
}  // namespace dalvane::e2e
