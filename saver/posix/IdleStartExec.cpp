#include "saver/posix/IdleStartExec.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#ifndef DALVANE_IDLE_FROM_BIN
#error "DALVANE_IDLE_FROM_BIN must be set by the build"
#endif

namespace dalvane::posix {
namespace {

// Installed, the idle start lies at the same place from the program in every
// prefix (libexec/dalvane/ beside bin/); a program in the build tree runs the
// build's own.
std::filesystem::path IdleStartPath(const std::filesystem::path& self) {
  const std::filesystem::path installed = self.parent_path() / DALVANE_IDLE_FROM_BIN;
  std::error_code error;
  if (std::filesystem::is_regular_file(installed, error)) return installed;
  return BuildIdleStartProgram().value_or(installed);
}

}  // namespace

int ExecIdleStart(std::span<const std::string> arguments) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  if (self.empty()) {
    std::fprintf(stderr, "dalvane: cannot find this program's own file for the idle start\n");
    return 1;
  }
  const std::string helper = IdleStartPath(self).string();
  std::vector<std::string> line{"dalvane-idle", self.string()};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : line) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(helper.c_str(), argv.data());
  std::fprintf(stderr, "dalvane: cannot start the idle start %s: %s\n", helper.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace dalvane::posix
