// The idle start as a user meets it, on real compositors and buses: sway 1.7
// (org_kde_kwin_idle), KWin 5.27 (ext_idle_notifier_v1), GNOME's mutter with
// its session manager (org.gnome.Mutter.IdleMonitor) and a plain Xvfb (the X
// server's own saver timer). On each: the show starts after the idle time,
// input ends it, it starts again after the next idle time, and it does not
// start while something holds an idle inhibitor.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "ListPictures.h"
#include "SaverProcess.h"
#include "SessionServers.h"
#include "SwayServer.h"
#include "XvfbServer.h"
#include "saver/core/startup/FrontEndChoice.h"

// Xlib last: its macros (None, Bool) would clash with the names above.
#include "XHelpers.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace dalvane::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kShowProgram = DALVANE_PROGRAM;
const std::string kIdleProgram = DALVANE_IDLE_PROGRAM;
const std::string kInhibitor = DALVANE_TEST_INHIBITOR;
const std::string kKWinInput = DALVANE_TEST_KWIN_INPUT;
const std::string kMutterInput = DALVANE_TEST_MUTTER_INPUT;
const fs::path kPictures = DALVANE_TEST_PICTURES;

// Short enough for a test, long enough that a show that came at once would be seen to.
constexpr auto kIdleTime = 3s;
constexpr const char* kIdleSeconds = "3";
// A show's own start-up, and a compositor's slack in telling the time.
constexpr auto kSlack = 4s;
// How long a held inhibitor must keep the show away: three idle times.
constexpr auto kInhibited = 3 * kIdleTime;
constexpr int kEscapeKeycode = 1;  // evdev's KEY_ESC

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shows the idle start runs now: its children.
std::vector<pid_t> Children(pid_t pid) {
  std::istringstream list(ReadText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  std::vector<pid_t> children;
  for (pid_t child = 0; list >> child;) children.push_back(child);
  return children;
}

// How often the process has been switched to, woken or not.
long Switches(pid_t pid) {
  std::istringstream status(ReadText("/proc/" + std::to_string(pid) + "/status"));
  long switches = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:")) {
      switches += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return switches;
}

std::string CommandLineOf(pid_t pid) {
  std::string line = ReadText("/proc/" + std::to_string(pid) + "/cmdline");
  std::replace(line.begin(), line.end(), '\0', ' ');
  return line;
}

// One desktop session as the scenario drives it.
struct Session {
  std::string xDisplay;                   // "" on Wayland
  std::vector<std::string> environment;   // what its clients get
  std::string showArguments;              // what the show's command line ends with
  std::function<bool()> input;            // a key, as a user presses one
  std::function<void()> holdInhibitor;    // a video starts playing
  std::function<void()> releaseInhibitor;
  std::function<bool()> showVisible = {}; // the show's picture on the screen, where it can be read back
};

class IdleStartE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings' idle time is ten minutes: --idle-after is what counts.
    WriteSettings(home.Path(), "[Config]\nDelay=8\nSpeed=300\nImageDir=" + kPictures.string() +
                                   "\n[Idle]\nMinutes=10\n");
  }

  std::unique_ptr<SaverProcess> StartIdle(const Session& session, const std::string& program = kIdleProgram) {
    std::vector<std::string> arguments;
    if (program == kIdleProgram) arguments.push_back(kShowProgram);
    arguments.insert(arguments.end(), {"--idle", "--idle-after", kIdleSeconds});
    auto idle = std::make_unique<SaverProcess>(program, arguments, session.xDisplay, home.Path(), session.environment);
    EXPECT_TRUE(idle->Started());
    return idle;
  }

  // Waits for the idle start to run a show (true) or none (false); on the
  // way, it never runs two.
  bool WaitForShow(SaverProcess& idle, bool running, std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    while (true) {
      const std::vector<pid_t> shows = Children(idle.Pid());
      EXPECT_LE(shows.size(), 1u) << "two shows at once";
      if (!shows.empty()) lastShow = CommandLineOf(shows.front());
      if (shows.empty() != running) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
  }

  // Nothing but the idle time passes (from `from`), and then a show starts.
  void ExpectShowAfterTheIdleTime(SaverProcess& idle, const Session& session, const char* when,
                                  Clock::time_point from = Clock::now()) {
    ASSERT_TRUE(WaitForShow(idle, true, kIdleTime + kSlack)) << when << ": no show\n" << idle.Stderr();
    // The compositors round the time a little; a show at once would be far sooner.
    EXPECT_GE(Clock::now() - from, kIdleTime - 500ms) << when << ": the show came before the idle time";
    EXPECT_LE(Clock::now() - from, kIdleTime + kSlack) << when << ": the show came late";
    EXPECT_TRUE(lastShow.starts_with(kShowProgram) && lastShow.ends_with(session.showArguments + " "))
        << when << ": " << lastShow;
    if (session.showVisible) {
      EXPECT_TRUE(session.showVisible()) << when << ": the show's picture is not on the screen";
    }
  }

  void EndTheShowWithAKey(SaverProcess& idle, const Session& session, const char* when) {
    // A key before the show's surfaces are up would meet whatever window was there.
    const std::vector<pid_t> shows = Children(idle.Pid());
    if (!shows.empty()) {
      EXPECT_EQ(WaitForQuiet(shows.front(), 10s), "") << when;
    }
    ASSERT_TRUE(session.input()) << when << ": the key could not be sent";
    EXPECT_TRUE(WaitForShow(idle, false, kSlack)) << when << ": the key did not end the show";
  }

  // The whole round a user lives through, with an inhibitor at the end.
  void RunRound(const Session& session, const std::string& program = kIdleProgram) {
    const auto started = Clock::now();
    auto idle = StartIdle(session, program);
    // Once it has asked for its watch, it sleeps until the watch fires: no
    // timer of its own wakes it.
    std::this_thread::sleep_for(800ms);
    const long before = Switches(idle->Pid());
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(Switches(idle->Pid()), before) << "the idle start woke while it waited";
    ExpectShowAfterTheIdleTime(*idle, session, "first idle time", started);
    EndTheShowWithAKey(*idle, session, "first show");
    ExpectShowAfterTheIdleTime(*idle, session, "next idle time");
    EndTheShowWithAKey(*idle, session, "second show");
    session.holdInhibitor();
    EXPECT_FALSE(WaitForShow(*idle, true, kInhibited)) << "a show started while an inhibitor was held";
    session.releaseInhibitor();
    EXPECT_TRUE(WaitForShow(*idle, true, kIdleTime + kSlack)) << "no show after the inhibitor went\n" << idle->Stderr();
    EndTheShowWithAKey(*idle, session, "last show");
    kill(idle->Pid(), SIGTERM);
    EXPECT_EQ(idle->WaitFor(5s), std::optional<int>(0)) << idle->Stderr();
  }

  TempFolder home;
  std::string lastShow;
};

// A Wayland client that holds an inhibitor until it is ended; true once it says it holds one.
class InhibitorClient {
 public:
  InhibitorClient(const std::vector<std::string>& environment, const fs::path& folder)
      : m_log(folder / "inhibitor.log") {
    m_pid = SpawnProcess({kInhibitor}, EnvironmentWith(environment), m_log);
  }
  ~InhibitorClient() { EndProcess(m_pid); }
  bool Holding() const {
    for (int i = 0; i < 100; ++i) {
      if (ReadText(m_log).find("inhibiting") != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

 private:
  fs::path m_log;
  pid_t m_pid = -1;
};

TEST_F(IdleStartE2ETest, Sway17ThroughKdeIdle) {
  SwayServer sway("1024x768");
  ASSERT_TRUE(sway.Ready()) << "sway did not start";
  std::unique_ptr<InhibitorClient> inhibitor;
  Session session;
  session.environment = sway.ClientEnvironment();
  session.environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent");
  session.showArguments = "--wayland";
  // wtype's keyboard is new to the show: the pause lets its keymap arrive before the key.
  session.input = [&] { return sway.Run({"wtype", "-s", "300", "-k", "Escape"}) == 0; };
  session.holdInhibitor = [&] {
    inhibitor = std::make_unique<InhibitorClient>(sway.ClientEnvironment(), home.Path());
    EXPECT_TRUE(inhibitor->Holding());
  };
  session.releaseInhibitor = [&] { inhibitor.reset(); };
  session.showVisible = [&] {
    const std::optional<Shot> shot = sway.WaitForScreen("HEADLESS-1", [](const Shot& s) {
      return ListPictureShown([&](int x, int y) { return s.At(x, y); }, s.width, s.height) != 0;
    });
    return shot && ListPictureShown([&](int x, int y) { return shot->At(x, y); }, shot->width, shot->height) != 0;
  };
  RunRound(session);
}

TEST_F(IdleStartE2ETest, KWinThroughExtIdleNotifier) {
  KWinServer kwin(kKWinInput);
  ASSERT_TRUE(kwin.Ready()) << "KWin did not start\n" << kwin.Log();
  std::unique_ptr<InhibitorClient> inhibitor;
  Session session;
  session.environment = kwin.ClientEnvironment();
  session.showArguments = "--wayland";
  session.input = [&] { return kwin.Run({kKWinInput, "key", std::to_string(kEscapeKeycode)}) == 0; };
  session.holdInhibitor = [&] {
    inhibitor = std::make_unique<InhibitorClient>(kwin.ClientEnvironment(), home.Path());
    EXPECT_TRUE(inhibitor->Holding());
  };
  session.releaseInhibitor = [&] { inhibitor.reset(); };
  RunRound(session);
}

TEST_F(IdleStartE2ETest, GnomeThroughMuttersIdleMonitor) {
  MutterSession gnome;
  ASSERT_TRUE(gnome.Ready()) << "mutter did not start\n" << gnome.Log();
  pid_t inhibitor = -1;
  Session session;
  session.environment = gnome.ClientEnvironment();
  session.showArguments = "--wayland";
  session.input = [&] { return gnome.Run({kMutterInput, "key", std::to_string(kEscapeKeycode)}) == 0; };
  // GNOME's own tool, through the session manager, as a video player's inhibitor goes.
  session.holdInhibitor = [&] {
    inhibitor = gnome.Spawn({"gnome-session-inhibit", "--inhibit", "idle", "--inhibit-only"});
    std::this_thread::sleep_for(500ms);
  };
  session.releaseInhibitor = [&] { EndProcess(inhibitor); };
  RunRound(session);
}

// GNOME offers no session lock to other programs: a show that must ask for a
// password would be an ordinary window anyone could close, so it refuses.
TEST_F(IdleStartE2ETest, GnomeRefusesAShowThatMustAskForAPassword) {
  MutterSession gnome;
  ASSERT_TRUE(gnome.Ready()) << "mutter did not start\n" << gnome.Log();
  WriteSettings(home.Path(), "[Config]\nImageDir=" + kPictures.string() + "\n[Desktop]\nScreenSaveUsePassword=1\n");
  SaverProcess show(kShowProgram, {"--wayland"}, "", home.Path(), gnome.ClientEnvironment());
  const std::optional<int> status = show.WaitFor(10s);
  ASSERT_TRUE(status) << "the show started";
  EXPECT_EQ(*status, 1);
  EXPECT_NE(show.Stderr().find(core::kWindowCannotLockMessage), std::string::npos) << show.Stderr();
}

// The one window mapped on the root: nested mutter's output (it names it
// only in _NET_WM_NAME).
Window OnlyWindow(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
      found = children[i];
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Whether an area of the window, `width` wide from `left`, shows a list picture.
bool AreaShowsAListPicture(Display* display, Window window, int left, int width, int height) {
  XImage* image = XGetImage(display, window, left, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const auto at = [&](int x, int y) { return static_cast<core::Pixel>(XGetPixel(image, x, y)); };
  const bool shown = ListPictureShown(at, width, height) != 0;
  XDestroyImage(image);
  return shown;
}

// Nested in an X display, mutter's two outputs lie side by side in one
// window there, so the show it holds can be read back: a full-screen window
// with a list picture on each output (a window that were not full screen
// would lie on the first alone), and a key ends it.
TEST_F(IdleStartE2ETest, GnomesShowIsAFullScreenWindowWithAPictureOnEachOutput) {
  XvfbServer x("1600x600x24");
  ASSERT_TRUE(x.Ready());
  MutterSession gnome(x.Name(), 2);
  ASSERT_TRUE(gnome.Ready()) << "mutter did not start\n" << gnome.Log();
  SaverProcess show(kShowProgram, {"--wayland"}, "", home.Path(), gnome.ClientEnvironment());
  Display* display = x.Connection();
  Window outputs = 0;
  bool left = false, right = false;
  WaitUntil(10s, [&] {
    outputs = OnlyWindow(display);
    if (outputs == 0 || RootGeometry(display, outputs).width != 1600) return false;
    left = AreaShowsAListPicture(display, outputs, 0, 800, 600);
    right = AreaShowsAListPicture(display, outputs, 800, 800, 600);
    return left && right;
  });
  EXPECT_TRUE(left) << "no list picture on the first output\n" << show.Stderr() << gnome.Log();
  EXPECT_TRUE(right) << "no list picture on the second output\n" << show.Stderr();
  MovePointer(display, 400, 300);
  PressKey(display, XK_Escape);
  EXPECT_EQ(show.WaitFor(10s), std::optional<int>(0)) << show.Stderr();
}

TEST_F(IdleStartE2ETest, PlainXThroughTheServersSaverTimer) {
  XvfbServer x("1024x768x24");
  ASSERT_TRUE(x.Ready());
  Display* display = x.Connection();
  Window video = 0;
  const std::vector<std::string> noBus = {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"};
  Session session;
  session.xDisplay = x.Name();
  session.environment = noBus;
  session.showArguments = "/s --x11";
  session.input = [&] {
    PressKey(display, XK_Escape);
    return true;
  };
  // The desktop-neutral inhibitor of X, as players call it for their window.
  session.holdInhibitor = [&] {
    video = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
    XMapWindow(display, video);
    XSync(display, False);
    std::ostringstream id;
    id << "0x" << std::hex << video;
    EXPECT_EQ(RunProcess({"xdg-screensaver", "suspend", id.str()},
                         EnvironmentWith({"DISPLAY=" + x.Name(), noBus.front()}), home.Path() / "xdg.log"),
              0)
        << ReadText(home.Path() / "xdg.log");
  };
  // xdg-screensaver follows the window and lets the saver go when it does.
  session.releaseInhibitor = [&] {
    XDestroyWindow(display, video);
    XSync(display, False);
  };
  session.showVisible = [&] { return WaitForShowPicture(display, 10s).empty(); };
  // Through `dalvane --idle`, which becomes the idle start.
  RunRound(session, kShowProgram);
  // The idle start gave the server its own saver time back.
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
  EXPECT_NE(timeout, 3);
}

TEST_F(IdleStartE2ETest, OneIdleStartAUserAndNoneBesideAnXScreenSaverDaemon) {
  XvfbServer x("1024x768x24");
  ASSERT_TRUE(x.Ready());
  const std::vector<std::string> noBus = {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"};
  Session session;
  session.xDisplay = x.Name();
  session.environment = noBus;
  auto first = StartIdle(session);
  std::this_thread::sleep_for(500ms);
  auto second = StartIdle(session);
  EXPECT_EQ(second->WaitFor(5s), std::optional<int>(2)) << second->Stderr();
  EXPECT_EQ(second->Stderr(), "");
  EXPECT_TRUE(first->Running()) << first->Stderr();
  kill(first->Pid(), SIGTERM);
  EXPECT_EQ(first->WaitFor(5s), std::optional<int>(0));
  // The daemon starts its saver itself: a second way in would start two shows.
  const pid_t daemon =
      SpawnProcess({"xscreensaver", "-no-splash"}, EnvironmentWith({"DISPLAY=" + x.Name(), "HOME=" + home.Path().string()}),
                   home.Path() / "xscreensaver.log");
  EXPECT_TRUE(WaitUntil(10s, [&] {
    return RunProcess({"xscreensaver-command", "-version"}, EnvironmentWith({"DISPLAY=" + x.Name()}),
                      home.Path() / "command.log") == 0;
  })) << ReadText(home.Path() / "xscreensaver.log");
  auto beside = StartIdle(session);
  EXPECT_EQ(beside->WaitFor(5s), std::optional<int>(1)) << beside->Stderr();
  EXPECT_NE(beside->Stderr().find("XScreenSaver daemon"), std::string::npos) << beside->Stderr();
  EndProcess(daemon);
}

}  // namespace
}  // namespace dalvane::e2e
