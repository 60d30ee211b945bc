// Settings file location following the XDG base directory rules.
#include "saver/posix/SettingsLocation.h"

#include <pwd.h>
#include <unistd.h>

#include "saver/core/settings/AtomicFileStore.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::posix {
namespace {

// Unset, empty and relative values all fail alike, so "photos/x" is passed over just like a
// missing variable. The optional is tested first because dereferencing an empty one is undefined.
bool IsAbsolute(const std::optional<std::string>& path) {
  return path && !path->empty() && (*path)[0] == '/';
}

// An XDG base folder: the variable when it holds an absolute path, else
// the fallback under the home folder.
std::optional<std::filesystem::path> BaseFolder(const EnvironmentLookup& environment,
                                                const std::optional<std::string>& passwordHome, const char* variable,
                                                const char* underHome) {
  const std::optional<std::string> xdg = environment(variable);
  // An absolute variable wins outright: HOME is not read then, and `underHome` is not appended.
  if (IsAbsolute(xdg)) return std::filesystem::path(*xdg);
  std::optional<std::string> home = environment("HOME");
  // A HOME that is set but relative is replaced too, not only an unset one. The password
  // database's folder must pass the same test, or the result would depend on the working
  // directory.
  if (!IsAbsolute(home)) home = passwordHome;
  if (!IsAbsolute(home)) return std::nullopt;
  return std::filesystem::path(*home) / underHome;
}

}  // namespace

// Looks up the real user id. getpwuid may return static storage that a later call overwrites, so
// the folder is copied into a string before returning.
std::optional<std::string> PasswordDatabaseHome() {
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr) return std::nullopt;
  return std::string(entry->pw_dir);
}

std::optional<std::filesystem::path> SettingsFilePath(const EnvironmentLookup& environment,
                                                      const std::optional<std::string>& passwordHome) {
  const std::optional<std::filesystem::path> base = BaseFolder(environment, passwordHome, "XDG_CONFIG_HOME", ".config");
  if (!base) return std::nullopt;
  return *base / "dalvane" / std::string(core::kSettingsFileName);
}

std::optional<std::filesystem::path> SettingsFilePath() {
  return SettingsFilePath(ProcessEnvironment(), PasswordDatabaseHome());
}

// With XDG_STATE_HOME unset and HOME=/home/u this gives /home/u/.local/state/dalvane; with
// XDG_STATE_HOME=/data it gives /data/dalvane. Only the path is worked out; no folder is made
// here.
std::optional<std::filesystem::path> StateFolderPath(const EnvironmentLookup& environment,
                                                     const std::optional<std::string>& passwordHome) {
  const std::optional<std::filesystem::path> base =
      BaseFolder(environment, passwordHome, "XDG_STATE_HOME", ".local/state");
  if (!base) return std::nullopt;
  return *base / "dalvane";
}

std::optional<std::filesystem::path> StateFolderPath() {
  return StateFolderPath(ProcessEnvironment(), PasswordDatabaseHome());
}

std::unique_ptr<core::TextStore> SettingsFileAt(const std::optional<std::filesystem::path>& path) {
  if (!path) return std::make_unique<core::NoTextStore>();
  return std::make_unique<core::AtomicFileStore>(*path);
}

}  // namespace dalvane::posix
