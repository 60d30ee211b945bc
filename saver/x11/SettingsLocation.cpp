// Settings file location following the XDG base directory rules.
#include "saver/x11/SettingsLocation.h"

#include <pwd.h>
#include <unistd.h>

#include "saver/core/Settings.h"

namespace dalvane::x11 {
namespace {

// A missing, empty or relative value fails alike: "conf" is refused, "/conf" accepted.
bool IsAbsolute(const std::optional<std::string>& path) {
  return path && !path->empty() && (*path)[0] == '/';
}

std::optional<std::string> PasswordDatabaseHome() {
  // The entry lies in storage that a later lookup may overwrite, so the folder is returned as a
  // copy.
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr) return std::nullopt;
  return std::string(entry->pw_dir);
}

}  // namespace

// With XDG_CONFIG_HOME set to "conf" and HOME to "/home/u", the relative value is ignored and the
// file goes under /home/u/.config/dalvane. The password database's home counts only when HOME
// fails; nullopt means no absolute folder was found.
std::optional<std::filesystem::path> SettingsFilePath(const EnvironmentLookup& environment,
                                                      const std::optional<std::string>& passwordHome) {
  std::filesystem::path configHome;
  const std::optional<std::string> xdg = environment("XDG_CONFIG_HOME");
  if (IsAbsolute(xdg)) {
    configHome = *xdg;
  } else {
    std::optional<std::string> home = environment("HOME");
    if (!IsAbsolute(home)) home = passwordHome;
    if (!IsAbsolute(home)) return std::nullopt;
    configHome = std::filesystem::path(*home) / ".config";
  }
  return configHome / "dalvane" / std::string(core::kSettingsFileName);
}

std::optional<std::filesystem::path> SettingsFilePath() {
  return SettingsFilePath(ProcessEnvironment(), PasswordDatabaseHome());
}

}  // namespace dalvane::x11
