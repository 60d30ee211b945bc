// The toolkit's connection: opened in few round trips, and an X error on it
// is a warning, not the end of the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "XvfbServer.h"
#include "saver/x11/ToolkitDisplay.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <stdlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>

// FLTK's input context, made from the input method when one opened; the
// library exports it without declaring it in a header.
extern XIC fl_xim_ic;

namespace dalvane::e2e {
namespace {

std::string g_warning;

void RecordWarning(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  g_warning = text;
}

TEST(ToolkitDisplay, OpensWithTheToolkitsAtomsKnownAndWarnsOfErrors) {
  XvfbServer server("640x480x24");
  ASSERT_TRUE(server.Ready());
  setenv("DISPLAY", server.Name().c_str(), 1);
  Display* display = x11::OpenToolkitDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display, fl_display);
  EXPECT_EQ(x11::OpenToolkitDisplay(), display) << "a second call opens no second connection";

  // Each atom the toolkit needs is answered without a request to the server.
  for (const char* name : x11::ToolkitAtomNames()) {
    const unsigned long before = NextRequest(display);
    EXPECT_NE(XInternAtom(display, name, False), 0u) << name;
    EXPECT_EQ(NextRequest(display), before) << name << " cost a round trip";
  }

  // A request on a resource that does not exist: reported, and the program goes on.
  Fl::warning = RecordWarning;
  XFreePixmap(display, 0x1);
  XSync(display, False);
  EXPECT_NE(g_warning.find("BadPixmap"), std::string::npos) << g_warning;
  EXPECT_NE(g_warning.find("0x1"), std::string::npos) << g_warning;
}

// Each opening in a child process of its own, as the toolkit opens its
// display once; death tests run before the others, so no display is open yet.
TEST(ToolkitDisplayDeathTest, OpensTheInputMethodOnlyWhenAsked) {
  XvfbServer server("640x480x24");
  ASSERT_TRUE(server.Ready());
  setenv("DISPLAY", server.Name().c_str(), 1);
  // A locale with a compose table, so that an input method would open.
  setenv("LC_ALL", "C.UTF-8", 1);
  auto openWith = [](x11::InputMethod inputMethod) {
    Display* display = x11::OpenToolkitDisplay(inputMethod);
    std::exit(display == nullptr ? 2 : fl_xim_ic != nullptr ? 1 : 0);
  };
  EXPECT_EXIT(openWith(x11::InputMethod::Open), testing::ExitedWithCode(1), "") << "the dialog keeps its own";
  // Without one, and without the toolkit's warning that it found none.
  EXPECT_EXIT(openWith(x11::InputMethod::NotOpened), testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("XOpenIM")));
}

}  // namespace
}  // namespace dalvane::e2e
