#include "setup/linux/DesktopSession.h"

#include <cstdlib>
#include <sstream>

#include "setup/linux/SaverLocation.h"

namespace dalvane::setup {
namespace {

bool Set(const Environment& environment, const char* name) {
  const std::optional<std::string> value = environment(name);
  return value && !value->empty();
}

std::vector<std::string> SplitColons(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ':');) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

}  // namespace

Environment ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

DesktopFacts ReadDesktopFacts(const Environment& environment) {
  return {Set(environment, "WAYLAND_DISPLAY") || environment("XDG_SESSION_TYPE") == std::optional<std::string>("wayland"),
          Set(environment, "DISPLAY"), OnPath(environment, "xscreensaver")};
}

AutostartFolders FindAutostartFolders(const Environment& environment, const std::string& home) {
  AutostartFolders folders;
  const std::optional<std::string> configHome = environment("XDG_CONFIG_HOME");
  // The specification's rule: a relative path is no path.
  if (configHome && !configHome->empty() && configHome->front() == '/') {
    folders.user = std::filesystem::path(*configHome) / "autostart";
  } else if (!home.empty()) {
    folders.user = std::filesystem::path(home) / ".config" / "autostart";
  }
  const std::optional<std::string> configDirs = environment("XDG_CONFIG_DIRS");
  for (const std::string& folder : SplitColons(configDirs && !configDirs->empty() ? *configDirs : "/etc/xdg")) {
    if (folder.front() == '/') folders.system.push_back(std::filesystem::path(folder) / "autostart");
  }
  return folders;
}

bool OnPath(const Environment& environment, const std::string& name) {
  const std::optional<std::string> path = environment("PATH");
  if (!path) return false;
  for (const std::string& folder : SplitColons(*path)) {
    if (IsExecutableFile(folder + "/" + name)) return true;
  }
  return false;
}

}  // namespace dalvane::setup
