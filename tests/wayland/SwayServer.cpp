/*
 * Starts a headless sway in a temporary folder, then runs command-line tools against it as child
 * processes and reads its screen back as pixels. The constructor prepares the folder and tries two
 * ways of launching; Start records the socket paths, from which ClientEnvironment builds what each
 * client needs. Commands and screenshots go through Run, and so need a server that has started.
 * Child processes are started by Spawn, and a pid must be reaped once and then forgotten.
 */
#include "SwayServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace dalvane::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Who sway runs as: nobody, whom every Debian system has.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Starts a program with exactly the given environment, its input empty and its output and errors
// in one file. Returns -1 when it cannot be started; otherwise the caller has to reap the pid.
pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            const std::string& output) {
  // posix_spawn takes arrays of writable char pointers ended by a null one. These copies own the
  // text and must not change once the pointers are taken.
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
  // Both streams open the file for themselves; O_APPEND keeps them, and later runs, from writing
  // over each other.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Polls every 10 ms. An empty result means the child has not been reaped and is still the caller's
// to kill and wait for; any value means the pid is spent. A child ended by a signal gives -1.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

// The first entry with the prefix but not the suffix, in no set order: "wayland-1" is taken and
// "wayland-1.lock" passed over. A folder that cannot be opened gives "", as no match does.
std::string Find(const fs::path& folder, const std::string& prefix, const std::string& notSuffix) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && !name.ends_with(notSuffix)) return entry.path().string();
  }
  return "";
}

// grim's PPM: "P6", width, height, 255, then RGB triplets. Uncompressed, so
// a screenshot costs the test no encoding time.
std::optional<Shot> ReadPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  Shot shot;
  int depth = 0;
  file >> magic >> shot.width >> shot.height >> depth;
  file.get();  // the one blank after the header
  // Checked before the size is used for allocation. A header cut short leaves the stream failed
  // and ends here too.
  if (!file || magic != "P6" || depth != 255 || shot.width <= 0 || shot.height <= 0) return std::nullopt;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(shot.width) * shot.height * 3);
  if (!file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()))) return std::nullopt;
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
  // Packs three bytes into one opaque pixel: 200, 30, 30 becomes 0xFFC81E1E.
  for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
    shot.pixels[i] = 0xFF000000u | (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) |
                     rgb[3 * i + 2];
  }
  return shot;
}

}  // namespace

// An early return or a failure of both launches leaves m_socket empty, which is how Ready()
// reports it.
SwayServer::SwayServer(const std::string& firstOutput) {
  const fs::path root = m_folder.Path();
  if (root.empty()) return;
  // sway, as nobody, reads its configuration here and keeps its sockets in
  // a runtime folder that is nobody's alone, as a session's is.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const fs::path runtime = root / "run";
  fs::create_directory(runtime);
  if (chown(runtime.c_str(), kNobody, kNoGroup) != 0) return;
  fs::permissions(runtime, fs::perms::owner_all);
  // The temporary stream closes at the end of the statement, so the file is complete before sway
  // reads it.
  std::ofstream(root / "config") << "output HEADLESS-1 resolution " << firstOutput << " position 0 0\n"
                                 << "default_border none\n";
  fs::permissions(root / "config", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read);
  const std::vector<std::string> sway = {"sway", "-c", (root / "config").string()};
  // setpriv, like unshare below, replaces itself with sway by exec, so m_pid is sway's own and
  // signals reach it directly.
  std::vector<std::string> setpriv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  setpriv.insert(setpriv.end(), sway.begin(), sway.end());
  // Where nobody may not walk to the programs (a root folder of mode 0700),
  // a user namespace of the test's own runs sway as nobody's stand-in.
  std::vector<std::string> unshare = {"unshare", "--user", "--map-user=65534", "--map-group=65534", "--"};
  unshare.insert(unshare.end(), sway.begin(), sway.end());
  if (!Start(setpriv)) Start(unshare);
}

bool SwayServer::Start(const std::vector<std::string>& command) {
  const fs::path runtime = m_folder.Path() / "run";
  // The whole environment, with nothing of the test's own session in it. The headless backend
  // needs no screen, and pixman draws without a GPU.
  const std::vector<std::string> environment = {
      "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + runtime.string(), "XDG_RUNTIME_DIR=" + runtime.string(),
      "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"};
  m_pid = Spawn(command, environment, (m_folder.Path() / "sway.log").string());
  if (m_pid < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) break;  // it refused to start
    const std::string socket = Find(runtime, "wayland-", ".lock");
    const std::string ipc = Find(runtime, "sway-ipc.", "~");
    // Both sockets must exist: clients connect to the first, swaymsg to the second.
    if (!socket.empty() && !ipc.empty()) {
      // Set before the loop below, because Command passes these paths on to swaymsg.
      m_socket = socket;
      m_ipcSocket = ipc;
      // The socket is there before the outputs are: ask until sway answers.
      for (int i = 0; i < 50 && !Command("nop"); ++i) std::this_thread::sleep_for(20ms);
      return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  m_pid = -1;
  return false;
}

// Forgetting the pid keeps a second call and the destructor from signalling a process already
// reaped. The socket paths stay, so Ready() still holds afterwards.
void SwayServer::Kill() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGKILL);
  waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

SwayServer::~SwayServer() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  // Five seconds to end in good order, then by force. Either way sway is reaped before m_folder is
  // destroyed.
  if (!WaitFor(m_pid, 5s)) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
}

std::vector<std::string> SwayServer::ClientEnvironment() const {
  // An absolute WAYLAND_DISPLAY: the client needs no runtime folder of sway's.
  return {"WAYLAND_DISPLAY=" + m_socket, "SWAYSOCK=" + m_ipcSocket};
}

int SwayServer::Run(const std::vector<std::string>& command, std::chrono::milliseconds timeout) {
  std::vector<std::string> environment = ClientEnvironment();
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The test's own values for these two are left out, so that a tool cannot reach the compositor
    // of the session the test runs in.
    if (text.rfind("WAYLAND_DISPLAY=", 0) != 0 && text.rfind("SWAYSOCK=", 0) != 0) environment.push_back(text);
  }
  const pid_t pid = Spawn(command, environment, (m_folder.Path() / "tools.log").string());
  if (pid < 0) return -1;
  const std::optional<int> status = WaitFor(pid, timeout);
  if (status) return *status;
  // A command past its time is killed and reaped here, so none outlives the call.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

bool SwayServer::Command(const std::string& command) { return Run({"swaymsg", command}) == 0; }

std::optional<Shot> SwayServer::Screenshot(const std::string& output) {
  const std::string file = (m_folder.Path() / "shot.ppm").string();
  std::vector<std::string> command = {"grim", "-t", "ppm"};
  if (!output.empty()) command.insert(command.end(), {"-o", output});
  command.push_back(file);
  // Every screenshot uses the same file. Checking the status first keeps an earlier picture from
  // being returned when grim fails.
  if (Run(command) != 0) return std::nullopt;
  return ReadPpm(file);
}

// Takes at least one screenshot, even with no time given. The result may be one that `ready`
// refused, so callers test it again; it is empty when the last capture failed, even if earlier
// ones worked.
std::optional<Shot> SwayServer::WaitForScreen(const std::string& output, const std::function<bool(const Shot&)>& ready,
                                              std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  std::optional<Shot> shot;
  do {
    shot = Screenshot(output);
    if (shot && ready(*shot)) return shot;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return shot;
}

}  // namespace dalvane::e2e
