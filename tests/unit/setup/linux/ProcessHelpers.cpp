// Process and file helpers for the setup tool's tests.
#include "ProcessHelpers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Runs programs for the setup tests and handles the files they use. RunAndWait and Start both
// launch through SpawnWith; the first waits for the exit status, the second returns at once and
// passes on this process's own environment. WriteRecorder creates a script that writes its
// arguments to a record file, and WaitForRecord polls that file until its END line, which lets a
// test see how a background program was called.
extern char** environ;

namespace dalvane::setup::testing {
namespace {

// The result points into the given strings, which must outlive it and stay unchanged. The closing
// null marks the end of the array for the spawn call.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// An empty output name leaves the child on this process's own output streams. argv must hold at
// least the program name.
pid_t SpawnWith(const std::vector<std::string>& argv, char** environment, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This must follow the open: standard error then shares the file and its write position, so
    // the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  std::vector<char*> args = Pointers(argv);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dalvane-setup-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string holds the real folder name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

// A file that cannot be opened reads as empty text, which WaitForRecord takes as not written yet.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text, unsigned mode) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  ::chmod(path.c_str(), mode);
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

void WriteRecorder(const std::string& folder, const std::string& name, const std::string& record) {
  // Shell builtins only, so the stand-in runs with any PATH.
  WriteFile(folder + "/" + name,
            "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf 'END\\n'; } > '" + record +
                "'\n",
            0755);
}

std::optional<std::vector<std::string>> WaitForRecord(const std::string& record,
                                                      std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The record is read before the time is checked, so even a zero limit gets one look.
  do {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(record));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    if (!lines.empty() && lines.back() == "END") {
      lines.pop_back();
      return lines;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

int RunAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& output) {
  std::vector<char*> env = Pointers(environment);
  const pid_t pid = SpawnWith(argv, env.data(), output);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit status and gives -1, like one that never started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t Start(const std::vector<std::string>& argv) {
  return SpawnWith(argv, environ, "");
}

}  // namespace dalvane::setup::testing
