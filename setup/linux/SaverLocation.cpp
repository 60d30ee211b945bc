// Saver lookup relative to the tool, so any install prefix works.
#include "setup/linux/SaverLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace dalvane::setup {
namespace {

// Derives possible saver paths from the tool's path as pure text, then lets a caller-supplied test
// pick the first that fits. The link behind /proc/self/exe can supply the tool's path and the file
// check can serve as the test.
constexpr const char* kSaverName = "dalvane";

}  // namespace

std::vector<std::string> SaverCandidates(const std::string& toolPath) {
  const std::filesystem::path tool(toolPath);
  // An unknown program path arrives as an empty string and yields no candidates, so the search
  // finds nothing.
  if (!tool.has_parent_path()) return {};
  const std::filesystem::path folder = tool.parent_path();
  std::vector<std::string> candidates = {
      (folder / kSaverName).lexically_normal().string(),
      (folder / ".." / "bin" / kSaverName).lexically_normal().string(),
  };
  // A tool in /usr/bin gives /usr/bin/dalvane twice; from /usr/libexec the two differ.
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  return candidates;
}

std::optional<std::string> FindSaver(const std::string& toolPath,
                                     const std::function<bool(const std::string&)>& isProgram) {
  for (const std::string& candidate : SaverCandidates(toolPath)) {
    if (isProgram(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string OwnProgramPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // A folder can pass the X_OK test too, hence the regular-file check.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace dalvane::setup
