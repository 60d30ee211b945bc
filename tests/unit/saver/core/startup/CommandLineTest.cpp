// The Linux command line: which show, on which display system, with which options.
#include "saver/core/startup/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/core/startup/FrontEndChoice.h"

namespace dalvane::core {
namespace {

// Argument lists go through ParseCommandLine, and the tables compare the mode, front end and error
// text it returns. With DaemonConventions as second argument the Linux switches count; without it
// they do not. The parsed line then goes into ChooseFrontEnd together with a probe of the desktop,
// which settles between X11 and Wayland. DecideWaylandShow and DecideX11Show come after that
// choice and need no command line: they work from the password flag and from what the compositor
// or X server reports.
struct LineCase {
  std::vector<std::string> arguments;
  RunMode mode;
  FrontEndChoice frontEnd;
  const char* error;  // nullptr: none
};

// Mode and front end are compared in the error rows too, so a refused line still has a definite
// result: "--x11 /c" stays Configure on X11 beside its error. After --wayland, "/s" and "--x11"
// count as unknown options and leave the front end at Wayland, while a later --root moves it to
// X11. Order matters as well: "--x11 -S" is accepted.
TEST(CommandLine, DisplaySystemSwitches) {
  const LineCase cases[] = {
      {{"/s"}, RunMode::Saver, FrontEndChoice::Auto, nullptr},
      {{"/s", "--x11"}, RunMode::Saver, FrontEndChoice::X11, nullptr},
      {{"--x11", "-S"}, RunMode::Saver, FrontEndChoice::X11, nullptr},
      {{"--x11"}, RunMode::Saver, FrontEndChoice::X11, nullptr},
      {{"--x11", "/c"}, RunMode::Configure, FrontEndChoice::X11, "--x11 goes with /s only"},
      {{"--wayland"}, RunMode::Saver, FrontEndChoice::Wayland, nullptr},
      {{"--wayland", "--delay", "3", "--caption", "name"}, RunMode::Saver, FrontEndChoice::Wayland, nullptr},
      {{"--wayland-background", "--folder", "/p"}, RunMode::DaemonWindow, FrontEndChoice::Wayland, nullptr},
      {{"--root"}, RunMode::DaemonWindow, FrontEndChoice::X11, nullptr},
      {{"--wayland", "--root"}, RunMode::DaemonWindow, FrontEndChoice::X11, "--root goes with no other show"},
      {{"--wayland", "--wayland-background"}, RunMode::DaemonWindow, FrontEndChoice::Wayland,
       "--wayland-background goes with no other show"},
      {{"--wayland", "/s"}, RunMode::Saver, FrontEndChoice::Wayland, "unknown option '/s'"},
      {{"--wayland", "--x11"}, RunMode::Saver, FrontEndChoice::Wayland, "unknown option '--x11'"},
      {{"--speed", "200"}, RunMode::DaemonWindow, FrontEndChoice::X11,
       "--speed needs --root, --window-id, --wayland or --wayland-background"},
  };
  for (const LineCase& c : cases) {
    // The joined arguments label a failure, as the rows have no names of their own.
    std::string name;
    for (const std::string& a : c.arguments) name += a + " ";
    const CommandLine line = ParseCommandLine(c.arguments, DaemonConventions{});
    EXPECT_EQ(line.mode, c.mode) << name;
    EXPECT_EQ(line.frontEnd, c.frontEnd) << name;
    // A missing error becomes an empty string on both sides. The conditional is needed because
    // comparing a std::string with a null const char* is undefined.
    EXPECT_EQ(line.daemonError.value_or(""), c.error ? c.error : "") << name;
  }
}

// --wayland fills the same daemon options as --root does. Each option that takes a value consumes
// the next argument, so "3", "250" and "fill" are not read as switches.
TEST(CommandLine, WaylandShowsTakeTheShowOptions) {
  const std::vector<std::string> arguments = {"--wayland", "--delay", "3", "--speed", "250", "--no-transitions",
                                              "--fit", "fill"};
  const CommandLine line = ParseCommandLine(arguments, DaemonConventions{});
  EXPECT_EQ(line.daemon.delaySeconds, 3);
  EXPECT_EQ(line.daemon.speed, 250);
  EXPECT_TRUE(line.daemon.noTransitions);
  EXPECT_EQ(line.daemon.fit, FitMode::Fill);
}

// Without a daemon's conventions (Windows) none of the Linux switches means anything.
TEST(CommandLine, LinuxSwitchesNameNoModeElsewhere) {
  for (const char* argument : {"--x11", "--wayland", "--wayland-background"}) {
    // Leaving out the second argument is the point of the test: it selects parsing without the
    // daemon conventions.
    const CommandLine line = ParseCommandLine(std::vector<std::string>{argument});
    EXPECT_EQ(line.mode, RunMode::None) << argument;
    // Even --x11 leaves the choice at Auto here, so the switch has no partial effect.
    EXPECT_EQ(line.frontEnd, FrontEndChoice::Auto) << argument;
  }
}

// One desktop and one command line, with the front end they must lead to. The two desktop flags
// are what the probe reports, and they may be set even where the choice must not look at them.
struct ChoiceCase {
  const char* name;
  std::vector<std::string> arguments;
  bool waylandDisplay;
  bool showShell;
  FrontEnd expected;
  // Whether the probe's callback must run, which is checked apart from the result.
  bool asksCompositor;
};

// The compositor is asked only when the answer can matter: a plain /s with a Wayland display
// present. SaverOnPlainX has showShell set but no display, so it goes to X11 without asking.
// ForcedWayland has neither and still gets Wayland, because an explicit switch outranks the probe.
TEST(ChooseFrontEnd, Table) {
  const ChoiceCase cases[] = {
      {"SaverOnLayerShellDesktop", {"/s"}, true, true, FrontEnd::Wayland, true},
      // GNOME offers no layer shell but windows: the show is a full-screen one there.
      {"SaverOnGnome", {"/s"}, true, true, FrontEnd::Wayland, true},
      {"SaverOnCompositorWithoutShells", {"/s"}, true, false, FrontEnd::X11, true},
      {"SaverOnPlainX", {"/s"}, false, true, FrontEnd::X11, false},
      {"ForcedX11", {"/s", "--x11"}, true, true, FrontEnd::X11, false},
      {"ForcedWayland", {"--wayland"}, false, false, FrontEnd::Wayland, false},
      {"Background", {"--wayland-background"}, true, true, FrontEnd::Wayland, false},
      {"SettingsDialog", {"/c"}, true, true, FrontEnd::X11, false},
      {"Preview", {"/p", "123"}, true, true, FrontEnd::X11, false},
      {"DaemonWindow", {"--root"}, true, true, FrontEnd::X11, false},
  };
  for (const ChoiceCase& c : cases) {
    bool asked = false;
    // The callback records that it was called and refers to this iteration's locals, so the probe
    // must not be kept beyond the loop body.
    const DesktopProbe probe{c.waylandDisplay, [&] {
                               asked = true;
                               return c.showShell;
                             }};
    // This call has to come before the check of asked, since only ChooseFrontEnd can set it.
    EXPECT_EQ(ChooseFrontEnd(ParseCommandLine(c.arguments, DaemonConventions{}), probe), c.expected) << c.name;
    EXPECT_EQ(asked, c.asksCompositor) << c.name;
  }
}

struct ShowKindCase {
  const char* name;
  bool password;
  WaylandShells shells;  // layer shell, xdg-shell, session lock
  WaylandShowKind kind;
};

// Without a password the layer shell is preferred and xdg-shell is the fallback. With one, only
// the session lock counts: {true, true, false} gives LayerShell without a password but Refused
// with it, so a show that cannot lock never replaces one that should.
TEST(DecideWaylandShow, APasswordNeedsASessionLockAndWithoutLayerShellTheShowIsAWindow) {
  const ShowKindCase cases[] = {
      {"sway 1.8, no password", false, {true, true, true}, WaylandShowKind::LayerShell},
      {"KWin 5.27, no password", false, {true, true, false}, WaylandShowKind::LayerShell},
      {"GNOME, no password", false, {false, true, false}, WaylandShowKind::Fullscreen},
      {"a bare compositor", false, {false, false, false}, WaylandShowKind::NoShell},
      {"sway 1.8, password", true, {true, true, true}, WaylandShowKind::SessionLock},
      {"a lock without layer shell", true, {false, true, true}, WaylandShowKind::SessionLock},
      {"KWin 5.27, password", true, {true, true, false}, WaylandShowKind::Refused},
      {"GNOME, password", true, {false, true, false}, WaylandShowKind::Refused},
  };
  for (const ShowKindCase& c : cases) EXPECT_EQ(DecideWaylandShow(c.password, c.shells), c.kind) << c.name;
}

// The two calls differ only in the layer shell flag, and that alone selects the message. Both lack
// a session lock, the condition for a refusal.
TEST(DecideWaylandShow, ARefusalPointsAWindowsDesktopAtItsOwnLock) {
  EXPECT_EQ(RefusalMessage({true, true, false}), kNoSessionLockMessage);
  EXPECT_EQ(RefusalMessage({false, true, false}), kWindowCannotLockMessage);
  EXPECT_NE(kWindowCannotLockMessage.find("GNOME"), std::string_view::npos);
}

// Servers as they name themselves: Xorg and Xvfb beside Xwayland, old and new.
TEST(DecideX11Show, APasswordShowDoesNotStartUnderXwayland) {
  struct Case {
    const char* name;
    // The first member tells whether the server has the Xwayland extension, the second lists its
    // output names.
    XServerFacts server;
    bool xwayland;
  };
  // Either sign is enough: the extension with no outputs, or output names that start with
  // XWAYLAND. The number behind the prefix need not be 0, as XWAYLAND2 shows, but the prefix must
  // stand at the start, so HDMI-XWAYLAND0 is an ordinary output.
  const Case cases[] = {
      {"Xorg, one monitor", {false, {"eDP-1"}}, false},
      {"Xorg, two monitors", {false, {"HDMI-1", "DP-2"}}, false},
      {"Xvfb", {false, {"screen"}}, false},
      {"no RandR outputs", {false, {}}, false},
      {"Xwayland 22, one output", {false, {"XWAYLAND0"}}, true},
      {"Xwayland 22, an output added later", {false, {"XWAYLAND2", "XWAYLAND3"}}, true},
      {"Xwayland 23 with its extension", {true, {"XWAYLAND0"}}, true},
      {"the extension alone", {true, {}}, true},
      {"a name that only contains it", {false, {"HDMI-XWAYLAND0"}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsXwayland(c.server), c.xwayland) << c.name;
    // The expected kind is derived from the xwayland column, which ties the refusal to the
    // detection checked just before.
    EXPECT_EQ(DecideX11Show(true, c.server), c.xwayland ? X11ShowKind::Refused : X11ShowKind::Grabbed) << c.name;
    // Without a password nothing is at stake: the show covers the screen as before.
    EXPECT_EQ(DecideX11Show(false, c.server), X11ShowKind::Grabbed) << c.name;
  }
}

}  // namespace
}  // namespace dalvane::core
