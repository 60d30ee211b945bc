/*
 * Checks the choice of what tells the saver that a session is idle. A probe carries plain flags
 * for the Wayland side and two callables for the bus and the X server; ChooseIdleSource turns it
 * into one source, or none with a reason. The callables matter because each is a question to
 * another process, so a counting test pins when they run. ShowArguments is checked apart, for both
 * display systems.
 */
#include "saver/core/idle/IdleSource.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

// One row a session: what it offers, and what the idle start listens to.
struct SessionCase {
  const char* name;
  bool wayland, idleNotifier, kdeIdle, mutter;
  XServerFacts x;
  std::optional<IdleSource> source;
};

// The later rows each change one flag of this: a third flag of true stands for a running
// XScreenSaver daemon, a second of false for a server without MIT-SCREEN-SAVER, and either one
// rules the X server out.
constexpr XServerFacts kPlainX{true, true, false};
constexpr XServerFacts kNoX{};

TEST(IdleSource, EachSessionGetsTheServiceThatKnowsItsInhibitors) {
  const SessionCase cases[] = {
      {"KWin 5.27 (both protocols)", true, true, true, false, kNoX, IdleSource::IdleNotifier},
      {"sway 1.7", true, false, true, false, kNoX, IdleSource::KdeIdle},
      {"GNOME on Wayland", true, false, false, true, kPlainX, IdleSource::MutterIdleMonitor},
      {"GNOME on Xorg", false, false, false, true, kPlainX, IdleSource::MutterIdleMonitor},
      {"plain X session", false, false, false, false, kPlainX, IdleSource::XServerSaver},
      // Protocols a stray WAYLAND_DISPLAY would claim are not looked at in an X session.
      {"X session, compositor offers but is no session", false, true, true, false, kPlainX, IdleSource::XServerSaver},
      {"weston (Xwayland hears only X input)", true, false, false, false, kPlainX, std::nullopt},
      {"X with an XScreenSaver daemon", false, false, false, false, {true, true, true}, std::nullopt},
      {"X without MIT-SCREEN-SAVER", false, false, false, false, {true, false, false}, std::nullopt},
      {"no display at all", false, false, false, false, kNoX, std::nullopt},
  };
  for (const SessionCase& c : cases) {
    // The lambdas refer to the row of this pass, so the probe must not outlive it.
    IdleSessionProbe probe{c.wayland, c.idleNotifier, c.kdeIdle, [&] { return c.mutter; }, [&] { return c.x; }};
    const IdleSourceChoice choice = ChooseIdleSource(probe);
    EXPECT_EQ(choice.source, c.source) << c.name;
    // Every refusal says why, for the journal of the session that started it.
    EXPECT_EQ(choice.why.empty(), c.source.has_value()) << c.name;
  }
}

TEST(IdleSource, TheBusAndTheXServerAreAskedOnlyWhenTheChoiceGetsToThem) {
  int busAsked = 0, xAsked = 0;
  // Answering false sends the choice on past Mutter, which is what lets the last call reach the X
  // server. The counts add up over the three calls and are never reset.
  const auto bus = [&] { ++busAsked; return false; };
  const auto x = [&] { ++xAsked; return kPlainX; };
  ChooseIdleSource({true, true, false, bus, x});
  EXPECT_EQ(busAsked, 0);
  ChooseIdleSource({true, false, false, bus, x});
  EXPECT_EQ(busAsked, 1);
  EXPECT_EQ(xAsked, 0);  // never under Wayland
  ChooseIdleSource({false, false, false, bus, x});
  EXPECT_EQ(xAsked, 1);
}

TEST(IdleSource, TheShowRunsOnTheSessionsOwnDisplaySystem) {
  EXPECT_EQ(ShowArguments(true), (std::vector<std::string>{"--wayland"}));
  EXPECT_EQ(ShowArguments(false), (std::vector<std::string>{"/s", "--x11"}));
}

}  // namespace
}  // namespace dalvane::core
