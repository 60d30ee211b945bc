/*
 * Starts the program under test as a child with its own environment, then follows it from outside
 * through its process id. The constructor builds the argument and environment lists, sends
 * standard error to a file under the home folder and spawns. Waiting, the running check and the
 * destructor share one stored exit status, because a child can be collected just once. The free
 * functions take a bare process id and read /proc: one searches memory for given texts, the other
 * compares thread snapshots until the process is idle. Settings have to be written before the
 * child starts if it is to find them at startup.
 */
#include "SaverProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace dalvane::e2e {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dalvane-e2e-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern then holds the real name. On failure m_path
  // stays empty, which the destructor checks before it removes anything.
  if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

void WriteSettings(const std::filesystem::path& home, const std::string& text) {
  const auto folder = home / ".config" / "dalvane";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Dalvane.INI") << text;
}

namespace {

// The lock folder of every program this test process starts: the same for
// all of them (so two copies meet), apart from any other test's; removed
// when the test process ends.
class LockRoot {
 public:
  LockRoot()
      : m_folder(std::filesystem::temp_directory_path() / ("dalvane-e2e-locks-" + std::to_string(::getpid()))) {
    // The lock's home stand-in must be the user's alone.
    std::filesystem::create_directories(m_folder / "home");
    std::filesystem::permissions(m_folder / "home", std::filesystem::perms::owner_all);
  }
  ~LockRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  LockRoot(const LockRoot&) = delete;
  LockRoot& operator=(const LockRoot&) = delete;
  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
};

std::filesystem::path TestLockRoot() {
  // Built at the first call, so a test process that starts no program creates no lock folder.
  static const LockRoot root;
  return root.Folder();
}

}  // namespace

SaverProcess::SaverProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& display, const std::filesystem::path& home,
                           const std::vector<std::string>& extra) {
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must neither change nor go away before the
  // spawn call. The same holds for env and envp below.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const auto runtime = home / "run";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::vector<std::string> env;
  // What `extra` names is its alone: the first of two entries is the one a program reads.
  const auto setByExtra = [&](const std::string& text) {
    return std::any_of(extra.begin(), extra.end(), [&](const std::string& entry) {
      // The '=' is part of the comparison: an extra entry "LANG=C" displaces "LANG=de" but leaves
      // "LANGUAGE=de" alone. Each extra entry therefore needs a '='.
      return text.compare(0, entry.find('=') + 1, entry, 0, entry.find('=') + 1) == 0;
    });
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Dropping the XDG_ names lets configuration lookups fall back to .config under the new HOME,
    // where WriteSettings puts its file.
    if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("HOME=", 0) == 0 || text.rfind("XDG_", 0) == 0 ||
        text.rfind("DALVANE_TEST_LOCK_ROOT=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0 || setByExtra(text)) {
      continue;
    }
    env.push_back(text);
  }
  env.push_back("DISPLAY=" + display);
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
  env.push_back("DALVANE_TEST_LOCK_ROOT=" + TestLockRoot().string());
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // The object's address keeps apart the files of two programs that run at once in the same home.
  m_stderrPath = home / ("stderr-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, m_stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // posix_spawn returns an error number and may leave the pid unspecified on failure; -1 is what
  // Started and the other methods test for.
  if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
}

SaverProcess::~SaverProcess() {
  // Once the status has been collected the system may give the pid to another process, so a kill
  // is sent just while no status is stored. The waitpid after it keeps a zombie from staying
  // behind.
  if (m_pid > 0 && !m_status) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
}

std::optional<int> SaverProcess::WaitFor(std::chrono::milliseconds timeout) {
  if (m_status || m_pid <= 0) return m_status;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return m_status;
    }
    // Tested after waitpid, so a timeout of zero still polls once; Running depends on that.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The poll may collect the child, but WaitFor stores the status, so a later call still gets it.
bool SaverProcess::Running() { return m_pid > 0 && !WaitFor(std::chrono::milliseconds(0)); }

// Reads the file afresh at each call, also while the child runs. The reference leads to a member
// that the next call overwrites.
const std::string& SaverProcess::Stderr() {
  std::ifstream in(m_stderrPath);
  std::stringstream text;
  text << in.rdbuf();
  m_stderr = text.str();
  return m_stderr;
}

}  // namespace dalvane::e2e

namespace dalvane::e2e {

bool ProcessMemoryHolds(pid_t pid, const std::vector<std::string>& texts) {
  constexpr unsigned long long kLargestMapping = 256ull << 20;
  constexpr std::size_t kChunk = 1 << 20;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  const int memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (memory < 0) return false;
  std::string line;
  std::vector<char> buffer;
  bool found = false;
  while (!found && std::getline(maps, line)) {
    unsigned long long begin = 0, end = 0;
    char permissions[5] = {};
    if (std::sscanf(line.c_str(), "%llx-%llx %4s", &begin, &end, permissions) != 3) continue;
    if (permissions[0] != 'r' || permissions[1] != 'w' || end - begin > kLargestMapping) continue;
    // Chunks overlap by the longest text, so one lying across a border is found.
    std::size_t overlap = 0;
    for (const std::string& text : texts) overlap = std::max(overlap, text.size());
    // Steps by 1 MiB but reads up to overlap bytes more: with a longest text of 8 bytes, one that
    // starts 3 bytes before a border lies whole in the earlier chunk.
    for (unsigned long long at = begin; at < end && !found; at += kChunk) {
      const std::size_t length = static_cast<std::size_t>(std::min<unsigned long long>(kChunk + overlap, end - at));
      buffer.resize(length);
      const ssize_t got = ::pread(memory, buffer.data(), length, static_cast<off_t>(at));
      if (got <= 0) continue;
      const std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
      for (const std::string& text : texts) found = found || chunk.find(text) != std::string_view::npos;
    }
  }
  ::close(memory);
  return found;
}

namespace {

// Each thread's state letter and how often it has been switched out: equal
// snapshots a while apart mean nothing ran in between.
struct Threads {
  std::string states;
  long switches = 0;
  bool operator==(const Threads&) const = default;
};

std::optional<Threads> ReadThreads(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  Threads threads;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The program name stands in parentheses and may itself hold spaces or ')'. Searching from the
    // end, "12 (a) b) S 1" still yields S, two characters past the last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) continue;  // ended meanwhile
    threads.states += line[close + 2];
    std::ifstream status(task.path() / "status");
    for (std::string entry; std::getline(status, entry);) {
      // Matches both the voluntary and the nonvoluntary counter, which are added up over the
      // threads.
      if (entry.find("ctxt_switches:") == std::string::npos) continue;
      threads.switches += std::stol(entry.substr(entry.find(':') + 1));
    }
  }
  if (error || threads.states.empty()) return std::nullopt;
  return threads;
}

}  // namespace

std::string WaitForQuiet(pid_t pid, std::chrono::milliseconds timeout) {
  // Longer than a round trip to a busy server takes.
  constexpr std::chrono::milliseconds kQuietFor(200);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::optional<Threads> before = ReadThreads(pid);
  while (true) {
    std::this_thread::sleep_for(kQuietFor);
    const std::optional<Threads> now = ReadThreads(pid);
    // A child that has ended but was not yet waited for still has its /proc entry, with state Z.
    if (!now || now->states.find('Z') != std::string::npos) return "the program has ended";
    // Sleeping in both snapshots is not enough: a thread that woke and slept again in between
    // shows S twice, but its count has risen, say from 40 to 42.
    if (before && *now == *before && now->states.find_first_not_of('S') == std::string::npos) return "";
    if (std::chrono::steady_clock::now() >= deadline) {
      return "the program never sat still: thread states " + now->states + ", " + std::to_string(now->switches) +
             " switches";
    }
    before = now;
  }
}

}  // namespace dalvane::e2e
