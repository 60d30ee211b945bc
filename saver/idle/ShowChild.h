// The show the idle start runs: the saver program as a child process,
// started without a shell and reaped when it ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace dalvane::idle {

class ShowChild {
 public:
  // `program`: the saver program's path; `arguments` follow it.
  ShowChild(std::string program, std::vector<std::string> arguments);

  // False, and nothing runs, when the program could not be started.
  bool Start();
  bool Running() const { return m_pid > 0; }
  // After a SIGCHLD: true when the show has ended (and is reaped).
  bool Reap();

 private:
  std::string m_program;
  std::vector<std::string> m_arguments;
  pid_t m_pid = -1;
};

}  // namespace dalvane::idle
