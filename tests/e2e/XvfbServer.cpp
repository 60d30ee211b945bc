#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace dalvane::e2e {

namespace {
bool DisplayInUse(int number) {
  struct stat info {};
  return stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &info) == 0 ||
         stat(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), &info) == 0;
}
}  // namespace

XvfbServer::XvfbServer(const std::string& geometry) {
  // Start from a number tied to our pid so parallel test processes rarely collide.
  const int base = 200 + static_cast<int>(getpid() % 500);
  for (int attempt = 0; attempt < 40 && m_display == nullptr; ++attempt) {
    const int number = base + attempt;
    if (DisplayInUse(number)) continue;
    m_name = ":" + std::to_string(number);
    std::vector<std::string> args = {"Xvfb", m_name, "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      m_display = XOpenDisplay(m_name.c_str());
      if (m_display != nullptr) break;
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) break;  // lost a race for the number
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (m_display == nullptr) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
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
