// posix_spawnp keeps arguments intact: no shell ever re-splits them.
#include "common/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace dalvane::common {
namespace {

class SpawnSetup {
 public:
  SpawnSetup() {
    m_ready = posix_spawn_file_actions_init(&m_actions) == 0;
    m_ready = posix_spawnattr_init(&m_attributes) == 0 && m_ready;
    // A new session keeps the program alive when the caller's terminal closes.
    m_ready = m_ready && posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID) == 0 &&
              posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0;
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&m_actions);
    posix_spawnattr_destroy(&m_attributes);
  }
  bool Ready() const { return m_ready; }
  const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
  const posix_spawnattr_t* Attributes() const { return &m_attributes; }

 private:
  posix_spawn_file_actions_t m_actions{};
  posix_spawnattr_t m_attributes{};
  bool m_ready = false;
};

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  SpawnSetup setup;
  if (!setup.Ready()) return false;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, args[0], setup.Actions(), setup.Attributes(), args.data(), environ) != 0) return false;
  // Not waited for, but reaped when it ends. Only this child is waited on:
  // other parts of a program (PAM's helpers) reap their own children.
  std::thread([child] {
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace dalvane::common
