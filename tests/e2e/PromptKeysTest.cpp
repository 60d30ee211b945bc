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
#include <spawn.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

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

// In a child process of its own: the toolkit opens its display once, and
// death tests run before the others, while no display is open yet.
TEST(PromptKeysDeathTest, ADeadKeyComposesWhereTheShowOpenedNoInputMethod) {
  XvfbServer server("640x480x24");
  ASSERT_TRUE(server.Ready());
  setenv("DISPLAY", server.Name().c_str(), 1);
  setenv("LC_ALL", "C.UTF-8", 1);  // a locale with a compose table
  auto prompt = [] {
    if (x11::OpenToolkitDisplay(x11::InputMethod::NotOpened) == nullptr) std::exit(2);
    Fl_Window owner(0, 0, 640, 480);
    owner.end();
    owner.show();
    Fl::add_timeout(0.5, TypeWithADeadKey);
    std::string typed;
    posix::TextRasterizer text;
    x11::RunPasswordPrompt(owner, 1, text, [] {}, [&](const std::string& password) {
      typed = password;
      return posix::PamOutcome::Verified;
    });
    std::fprintf(stderr, "typed \"%s\"\n", typed.c_str());
    std::exit(typed == "\xc3\xa9" "a" ? 0 : 1);
  };
  EXPECT_EXIT(prompt(), testing::ExitedWithCode(0), "typed \"\xc3\xa9" "a\"");
}

}  // namespace
}  // namespace dalvane::e2e
