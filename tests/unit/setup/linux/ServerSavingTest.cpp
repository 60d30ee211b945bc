// dalvane-setup /tx switches a real X server's screen saving on (Xvfb).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ProcessHelpers.h"
#include "setup/linux/ServerSaver.h"

// Xlib last: its macros (None, Bool) clash with names in the test framework.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace dalvane::setup {
namespace {

// An Xvfb on a display number it picks itself, stopped at the end.
class Xvfb {
 public:
  explicit Xvfb(const std::string& saverMinutes) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    m_pid = testing::Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-s", saverMinutes,
                            "-screen", "0", "320x240x24"});
    ::close(fds[1]);
    m_display = ReadDisplayNumber(fds[0]);
    ::close(fds[0]);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
  const std::string& Display() const { return m_display; }

 private:
  static std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    char c = 0;
    while (::poll(&ready, 1, 10000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n') number += c;
    return number.empty() ? std::string() : ":" + number;
  }

  pid_t m_pid = -1;
  std::string m_display;
};

// A client connection held for the test: when its last client leaves, the
// server resets and forgets the values, which a desktop session never sees.
class Connection {
 public:
  explicit Connection(const std::string& name) : m_display(XOpenDisplay(name.c_str())) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (m_display != nullptr) XCloseDisplay(m_display);
  }
  // Leaves the mark an XScreenSaver daemon leaves: a top-level window
  // carrying its version.
  void MarkAsDaemon() const {
    const Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    const Atom version = XInternAtom(m_display, "_SCREENSAVER_VERSION", False);
    const char text[] = "6.06";
    XChangeProperty(m_display, window, version, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text), sizeof text - 1);
    XSync(m_display, False);
  }
  std::optional<ServerSaverValues> Query() const {
    if (m_display == nullptr) return std::nullopt;
    ServerSaverValues values;
    XGetScreenSaver(m_display, &values.timeoutSeconds, &values.intervalSeconds, &values.preferBlanking,
                    &values.allowExposures);
    return values;
  }

 private:
  Display* m_display;
};

struct ServerCase {
  const char* saverMinutes;
  bool daemon;
  int expectedTimeout;
};

void PrintTo(const ServerCase& c, std::ostream* out) { *out << "-s " << c.saverMinutes << (c.daemon ? " with daemon" : ""); }

class ServerSavingTest : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ServerSavingTest, InstallTurnsSavingOnUnlessSetOrServedByTheDaemon) {
  Xvfb server(GetParam().saverMinutes);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  const Connection session(server.Display());
  ASSERT_TRUE(session.Query().has_value());
  if (GetParam().daemon) session.MarkAsDaemon();
  const std::optional<ServerSaverValues> before = session.Query();
  ASSERT_TRUE(before.has_value());

  testing::TempDir dir;
  // XScreenSaver is installed, so the X session's saver is its (without it
  // the idle start would be, and the server's saving would stay as it is).
  testing::WriteFile(dir.Path() + "/xscreensaver", "#!/bin/sh\nexit 0\n", 0755);
  const std::string output = dir.Path() + "/output";
  EXPECT_EQ(testing::RunAndWait({DALVANE_SETUP_PROGRAM, "/tx"},
                                {"HOME=" + dir.Path(), "PATH=" + dir.Path(), "DISPLAY=" + server.Display()},
                                output),
            0);
  EXPECT_EQ(testing::ReadFile(output), "");

  ServerSaverValues expected = *before;
  expected.timeoutSeconds = GetParam().expectedTimeout;
  EXPECT_EQ(session.Query(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ServerSavingTest,
                         ::testing::Values(ServerCase{"0", false, kDefaultTimeoutSeconds},
                                           ServerCase{"3", false, 180}, ServerCase{"0", true, 0}));

}  // namespace
}  // namespace dalvane::setup
