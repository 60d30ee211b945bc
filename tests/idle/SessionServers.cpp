/*
 * Starts buses and compositors as child processes in a temporary folder and builds the environment
 * that leads client programs to them. The constructors bring the servers up in order, a bus first
 * and the compositor last, polling files, sockets and bus names with a time limit. A constructor
 * that gives up leaves the address or socket path empty, and that is what Ready() tests, so check
 * it before running clients. Destructors end the compositor before the members go, and the members
 * go in reverse order: buses, then the folder that holds their files.
 */
#include "SessionServers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace dalvane::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that is missing or cannot be opened reads as an empty string, so callers can poll for a
// file that a child has yet to write.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A private folder for a session's runtime files, as a login makes one.
fs::path MakeRuntime(const fs::path& root) {
  const fs::path runtime = root / "run";
  fs::create_directories(runtime);
  // Set after creation because the umask shapes the mode of a new folder; owner_all is 0700.
  fs::permissions(runtime, fs::perms::owner_all);
  return runtime;
}

// Polls every 20 ms until ready() holds. The condition is tested before the deadline, so it runs
// at least once even with a timeout of zero, and a slow ready() can overrun the limit.
template <typename Ready>
bool WaitFor(std::chrono::milliseconds timeout, Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// waitpid gives 0 only while the child still runs. A child that has ended is reaped by this very
// call, and later calls give -1, so both cases count as not alive.
bool Alive(pid_t pid) { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

}  // namespace

// Returns the child's pid, or -1 when it could not be started. The command needs at least one
// entry, since argv[0] names the program; a bare name is searched for in the caller's PATH, not in
// the one passed in `environment`.
pid_t SpawnProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                   const fs::path& log) {
  // posix_spawn takes pointers to mutable char, hence the copies. They must not change once their
  // pointers have been collected.
  std::vector<std::string> args = command;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Appending lets several runs share one log, as tools.log does.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Must follow the open of descriptor 1: the actions run in order, and stderr is to join stdout
  // in the log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A pid of 0 or below is skipped because kill would take it for a process group, or for everything
// it may signal; a server that was not started has -1.
void EndProcess(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!WaitFor(5s, [pid] { return waitpid(pid, nullptr, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// Also gives -1 when the command could not be started or was ended by a signal. Exit statuses lie
// between 0 and 255, so -1 cannot be mistaken for one.
int RunProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const fs::path& log, std::chrono::milliseconds timeout) {
  const pid_t pid = SpawnProcess(command, environment, log);
  if (pid < 0) return -1;
  int status = 0;
  if (!WaitFor(timeout, [&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    // The killed child still has to be waited for, or it would stay behind as a zombie.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The name keeps its '=', so that only whole names match: "DISPLAY=" is replaced by
    // "DISPLAY=:5" but not by "WAYLAND_DISPLAY=wayland-0".
    const std::string name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const std::string& given : entries) replaced = replaced || given.rfind(name, 0) == 0;
    if (!replaced) environment.push_back(text);
  }
  environment.insert(environment.end(), entries.begin(), entries.end());
  return environment;
}

PrivateBus::PrivateBus(const fs::path& folder) {
  // The object's address in the file name keeps two buses in one folder apart, as MutterSession
  // has them.
  const fs::path addressFile = folder / ("bus-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  m_pid = SpawnProcess({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
                       EnvironmentWith({}), addressFile);
  WaitFor(10s, [&] {
    const std::string text = ReadText(addressFile);
    // The daemon prints its address as a line; waiting for the newline avoids taking a
    // half-written one. On a timeout m_address stays empty.
    const std::size_t end = text.find('\n');
    if (end == std::string::npos) return false;
    m_address = text.substr(0, end);
    return true;
  });
}

PrivateBus::~PrivateBus() { EndProcess(m_pid); }

bool PrivateBus::HasOwner(const std::string& name) const {
  // Each call makes a connection of its own to the private address. The chain below stops at the
  // first step that fails, and any failure counts as no owner.
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return false;
  int has = 0;
  sd_bus_message* reply = nullptr;
  const bool asked = sd_bus_set_address(bus, m_address.c_str()) >= 0 && sd_bus_set_bus_client(bus, 1) >= 0 &&
                     sd_bus_start(bus) >= 0 &&
                     sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "NameHasOwner", nullptr, &reply, "s", name.c_str()) >= 0 &&
                     sd_bus_message_read(reply, "b", &has) >= 0;
  sd_bus_message_unref(reply);
  sd_bus_flush_close_unref(bus);
  return asked && has != 0;
}

KWinServer::KWinServer(const fs::path& inputTool) : m_bus(m_folder.Path()) {
  const fs::path root = m_folder.Path();
  if (root.empty() || !m_bus.Ready()) return;
  const fs::path runtime = MakeRuntime(root);
  // The copy leaves the capability behind: only the file's bytes and mode come along.
  fs::create_directories(root / "bin");
  const fs::path kwin = root / "bin" / "kwin_wayland";
  std::error_code error;
  if (!fs::copy_file("/usr/bin/kwin_wayland", kwin, error)) return;
  fs::create_directories(root / "data" / "applications");
  // The stream is a temporary, so the file is closed and complete before KWin starts. canonical
  // gives an absolute path without links and throws if the tool does not exist.
  std::ofstream(root / "data" / "applications" / "dalvane-test-kwin-input.desktop")
      << "[Desktop Entry]\nType=Application\nName=Dalvane test input\nNoDisplay=true\nExec="
      << fs::canonical(inputTool).string() << "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n";
  const std::vector<std::string> environment = {
      "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + root.string(), "XDG_RUNTIME_DIR=" + runtime.string(),
      "XDG_DATA_HOME=" + (root / "data").string(), "XDG_CONFIG_HOME=" + (root / "config").string(),
      "XDG_CACHE_HOME=" + (root / "cache").string(), "DBUS_SESSION_BUS_ADDRESS=" + m_bus.Address(),
      // The software painter: no GL is needed, and it costs the machine least.
      "KWIN_COMPOSE=Q", "QT_QPA_PLATFORM=offscreen"};
  m_pid = SpawnProcess({kwin.string(), "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--width", "1024",
                        "--height", "768", "--socket", "wayland-dalvane"},
                       environment, root / "kwin.log");
  const fs::path socket = runtime / "wayland-dalvane";
  // The wait also stops when KWin dies, so a failed start does not cost the full 20 seconds; the
  // second check tells the two outcomes apart.
  if (WaitFor(20s, [&] { return fs::exists(socket) || !Alive(m_pid); }) && Alive(m_pid)) m_socket = socket.string();
}

KWinServer::~KWinServer() { EndProcess(m_pid); }

std::vector<std::string> KWinServer::ClientEnvironment() const {
  // The socket is given as an absolute path, which libwayland takes as it is, so clients need not
  // share the server's XDG_RUNTIME_DIR.
  return {"WAYLAND_DISPLAY=" + m_socket, "DBUS_SESSION_BUS_ADDRESS=" + m_bus.Address()};
}

int KWinServer::Run(const std::vector<std::string>& command) {
  return RunProcess(command, EnvironmentWith(ClientEnvironment()), m_folder.Path() / "tools.log");
}

std::string KWinServer::Log() const { return ReadText(m_folder.Path() / "kwin.log"); }

MutterSession::MutterSession(const std::string& nestedIn, int monitors) : m_bus(m_folder.Path()), m_systemBus(m_folder.Path()) {
  const fs::path root = m_folder.Path();
  if (root.empty() || !m_bus.Ready() || !m_systemBus.Ready()) return;
  const fs::path runtime = MakeRuntime(root);
  fs::create_directories(root / "config" / "gnome-session" / "sessions");
  std::ofstream(root / "config" / "gnome-session" / "sessions" / "dalvane-test.session")
      << "[GNOME Session]\nName=Dalvane test\nRequiredComponents=\n";
  std::vector<std::string> environment = {
      "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + root.string(), "XDG_RUNTIME_DIR=" + runtime.string(),
      "XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_DATA_HOME=" + (root / "data").string(),
      "DBUS_SESSION_BUS_ADDRESS=" + m_bus.Address(), "DBUS_SYSTEM_BUS_ADDRESS=" + m_systemBus.Address(),
      // Settings live in memory, not in a dconf database of the machine's.
      "GSETTINGS_BACKEND=memory"};
  // The session manager first, as at a GNOME login: mutter reads its inhibitors.
  m_sessionManager = SpawnProcess({"/usr/libexec/gnome-session-binary", "--builtin", "--session=dalvane-test"},
                                  environment, root / "gnome-session.log");
  // Giving up here leaves the socket empty and mutter unstarted; the destructor still ends the
  // session manager.
  if (!WaitFor(10s, [&] { return m_bus.HasOwner("org.gnome.SessionManager"); })) return;
  std::vector<std::string> mutter = {"mutter", "--wayland", "--no-x11", "--wayland-display=wayland-dalvane"};
  if (nestedIn.empty()) {
    mutter.push_back("--headless");
    // One option pair for each monitor: 2 gives two screens of 1280x720.
    for (int i = 0; i < monitors; ++i) mutter.insert(mutter.end(), {"--virtual-monitor", "1280x720"});
  } else {
    mutter.push_back("--nested");
    // Added after the session manager was spawned, so mutter alone gets these entries.
    environment.push_back("DISPLAY=" + nestedIn);
    environment.push_back("MUTTER_DEBUG_NUM_DUMMY_MONITORS=" + std::to_string(monitors));
  }
  m_pid = SpawnProcess(mutter, environment, root / "mutter.log");
  const fs::path socket = runtime / "wayland-dalvane";
  // The socket by itself is not enough: the idle monitor must also be on the bus. The bus is asked
  // only once the socket exists, which saves a connection on each earlier poll.
  if (WaitFor(20s, [&] {
        return !Alive(m_pid) || (fs::exists(socket) && m_bus.HasOwner("org.gnome.Mutter.IdleMonitor"));
      }) &&
      Alive(m_pid)) {
    m_socket = socket.string();
  }
}

MutterSession::~MutterSession() {
  // The reverse of the start order, so the session manager outlives mutter.
  EndProcess(m_pid);
  EndProcess(m_sessionManager);
}

std::vector<std::string> MutterSession::ClientEnvironment() const {
  return {"WAYLAND_DISPLAY=" + m_socket, "DBUS_SESSION_BUS_ADDRESS=" + m_bus.Address()};
}

int MutterSession::Run(const std::vector<std::string>& command) {
  return RunProcess(command, EnvironmentWith(ClientEnvironment()), m_folder.Path() / "tools.log");
}

// The pid belongs to the caller, who ends it with EndProcess; the destructor does not know of it.
pid_t MutterSession::Spawn(const std::vector<std::string>& command) {
  return SpawnProcess(command, EnvironmentWith(ClientEnvironment()), m_folder.Path() / "tools.log");
}

std::string MutterSession::Log() const {
  return ReadText(m_folder.Path() / "mutter.log") + ReadText(m_folder.Path() / "gnome-session.log") +
         ReadText(m_folder.Path() / "tools.log");
}

}  // namespace dalvane::e2e
