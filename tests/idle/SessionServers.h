// Private desktop sessions for the idle start's tests, each one a real
// compositor or bus nobody here wrote: a session bus of its own, KWin's
// virtual backend, and a headless (or nested) mutter beside a real GNOME
// session manager. Everything runs in a folder of the test's own and ends
// with the object.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "SaverProcess.h"

namespace dalvane::e2e {

// A program of the test's: spawned with `environment` alone, its output in `log`.
pid_t SpawnProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                   const std::filesystem::path& log);
// SIGTERM, then SIGKILL if it has not ended within a few seconds.
void EndProcess(pid_t pid);
// Runs a command to its end; its exit status, -1 when it did not end in time.
int RunProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const std::filesystem::path& log, std::chrono::milliseconds timeout = std::chrono::seconds(15));
// The test's own environment with these entries in the place of any of the same name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries);

// dbus-daemon --session on an address of its own.
class PrivateBus {
 public:
  explicit PrivateBus(const std::filesystem::path& folder);
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  bool Ready() const { return !m_address.empty(); }
  const std::string& Address() const { return m_address; }
  // Whether a name has an owner on the bus.
  bool HasOwner(const std::string& name) const;

 private:
  pid_t m_pid = -1;
  std::string m_address;
};

// kwin_wayland --virtual, one 1024 x 768 output, on a session bus of its own.
// Debian's KWin binary carries a file capability (cap_sys_resource) that a
// container refuses to exec; a copy without it, still named kwin_wayland,
// starts. The program given may send input through KWin's fake-input
// protocol: a desktop file names it for KWin.
class KWinServer {
 public:
  explicit KWinServer(const std::filesystem::path& inputTool);
  ~KWinServer();
  KWinServer(const KWinServer&) = delete;
  KWinServer& operator=(const KWinServer&) = delete;
  bool Ready() const { return !m_socket.empty(); }
  std::vector<std::string> ClientEnvironment() const;
  int Run(const std::vector<std::string>& command);
  std::string Log() const;

 private:
  TempFolder m_folder;
  PrivateBus m_bus;
  pid_t m_pid = -1;
  std::string m_socket;
};

// GNOME without its shell: the session manager (gnome-session, with a
// session of no components; it reads idle inhibitors, as in a real GNOME
// session) and mutter as the Wayland compositor, headless with one virtual
// monitor, or nested in an X display (whose screen then shows mutter's).
class MutterSession {
 public:
  // `nestedIn`: an X display for the nested compositor, which shows its
  // `monitors` side by side in one window there; "" for headless.
  explicit MutterSession(const std::string& nestedIn = "", int monitors = 1);
  ~MutterSession();
  MutterSession(const MutterSession&) = delete;
  MutterSession& operator=(const MutterSession&) = delete;
  bool Ready() const { return !m_socket.empty(); }
  std::vector<std::string> ClientEnvironment() const;
  // Runs a program of the session's (gnome-session-inhibit, an input tool) to its end.
  int Run(const std::vector<std::string>& command);
  // Starts one that runs until it is ended.
  pid_t Spawn(const std::vector<std::string>& command);
  std::string Log() const;

 private:
  TempFolder m_folder;
  PrivateBus m_bus;
  PrivateBus m_systemBus;  // gnome-session wants a system bus; logind is not on it
  pid_t m_sessionManager = -1;
  pid_t m_pid = -1;
  std::string m_socket;
};

}  // namespace dalvane::e2e
