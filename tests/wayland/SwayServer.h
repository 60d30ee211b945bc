// A private, headless sway for one test, and the tools the tests drive it
// with: swaymsg, grim, wtype, the tree's own virtual pointer. sway refuses to
// run as root, as the tests do: it runs as nobody, in a folder of its own that
// nobody can reach; its clients run as the test does.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SaverProcess.h"

namespace dalvane::e2e {

// A screenshot: 0xAARRGGBB pixels, as the show's own frames hold them.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class SwayServer {
 public:
  // The first output's size, as sway's output command takes it ("1920x1080").
  explicit SwayServer(const std::string& firstOutput = "1920x1080");
  ~SwayServer();
  SwayServer(const SwayServer&) = delete;
  SwayServer& operator=(const SwayServer&) = delete;

  bool Ready() const { return !m_socket.empty(); }
  // Ends the compositor at once, as a crash would (SIGKILL), and waits for it.
  void Kill();
  // What a client of this compositor needs in its environment.
  std::vector<std::string> ClientEnvironment() const;
  // Runs a command to its end with the client environment; its exit status,
  // -1 when it could not start or did not end within `timeout`.
  int Run(const std::vector<std::string>& command, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // One swaymsg command; true when sway did it.
  bool Command(const std::string& command);
  // The whole layout, or one output by its name ("HEADLESS-2").
  std::optional<Shot> Screenshot(const std::string& output = "");
  // Waits until `ready` holds for a screenshot of the output, taking one
  // every 100 ms; the last one taken.
  std::optional<Shot> WaitForScreen(const std::string& output, const std::function<bool(const Shot&)>& ready,
                                    std::chrono::milliseconds within = std::chrono::seconds(10));

 private:
  bool Start(const std::vector<std::string>& asNobody);

  TempFolder m_folder;
  pid_t m_pid = -1;
  std::string m_socket;     // absolute path of the Wayland socket
  std::string m_ipcSocket;  // sway's own, for swaymsg
};

}  // namespace dalvane::e2e
