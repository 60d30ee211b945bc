#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

extern char** environ;

namespace dalvane::e2e {

namespace {

// The descriptor Xvfb writes its display number to.
constexpr int kDisplayFd = 3;

// The first line the server writes, or "" when it writes none in time.
std::string ReadNumber(int fd, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  std::string line;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return "";
    char c = 0;
    if (read(fd, &c, 1) != 1) return "";  // the server ended before it was ready
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

XvfbServer::XvfbServer(const std::string& geometry, const std::vector<std::string>& more,
                       const std::vector<std::string>& runner) {
  // The server picks a free display number itself: a number that looks free
  // in /tmp may belong to a server of another chroot or container, which
  // still answers on the shared abstract socket.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  // Above kDisplayFd, so that the dup2 below always makes a new descriptor.
  const int writeEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, kDisplayFd + 1);
  close(ends[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0", geometry,
                                   "-nolisten", "tcp", "-noreset"};
  args.insert(args.end(), more.begin(), more.end());
  args.insert(args.begin(), runner.begin(), runner.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, kDisplayFd);
  const int spawned = writeEnd < 0 ? -1 : posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (writeEnd >= 0) close(writeEnd);
  const std::string number = spawned == 0 ? ReadNumber(ends[0], std::chrono::seconds(10)) : "";
  close(ends[0]);
  if (spawned != 0) {
    m_pid = -1;
    return;
  }
  if (!number.empty()) {
    m_name = ":" + number;
    m_display = XOpenDisplay(m_name.c_str());
  }
  if (m_display == nullptr) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
}

XvfbServer::~XvfbServer() {
  if (m_display != nullptr) XCloseDisplay(m_display);
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
}

}  // namespace dalvane::e2e
