#include "saver/x11/SpawnLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

extern char** environ;

namespace dalvane::x11 {

bool SpawnLauncher::ChangeDirectory(const std::string& folder) { return chdir(folder.c_str()) == 0; }

void SpawnLauncher::Open(const std::string& target) {
  // The target is one argument as it stands: a name with spaces or shell
  // characters is never re-read by a shell.
  std::vector<char> opener(m_opener.begin(), m_opener.end());
  opener.push_back('\0');
  std::vector<char> argument(target.begin(), target.end());
  argument.push_back('\0');
  char* argv[] = {opener.data(), argument.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, opener.data(), nullptr, nullptr, argv, environ) != 0) return;
  // Not waited for, but reaped when it ends, so no zombie stays behind. Only
  // this child is waited on: other parts of the program (PAM's helpers) reap
  // their own children.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace dalvane::x11
