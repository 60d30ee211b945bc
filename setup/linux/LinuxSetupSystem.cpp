// Wires the Linux pieces into the setup operations.
#include "setup/linux/LinuxSetupSystem.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "common/FileStore.h"
#include "common/ReadFile.h"
#include "common/Spawn.h"

#include "setup/core/AutostartEntries.h"
#include "setup/linux/DesktopSession.h"
#include "setup/linux/SaverLocation.h"
#include "setup/linux/X11ServerSaver.h"
#include "setup/linux/XScreenSaverPrefs.h"

namespace dalvane::setup {
namespace {
// The daemon's own file is a few kilobytes; anything far larger is not it.
constexpr std::uint64_t kMaxPrefsBytes = 16u * 1024 * 1024;
// An autostart entry is a few lines.
constexpr std::uint64_t kMaxEntryBytes = 64u * 1024;

std::optional<std::string> ReadEntry(const std::filesystem::path& path) {
  const common::FileBytes entry = common::ReadWholeFile(path, {0, kMaxEntryBytes});
  if (entry.status != common::ReadStatus::Read) return std::nullopt;
  return std::string(entry.bytes.begin(), entry.bytes.end());
}

// Whether an entry of any of the folders starts the daemon.
bool DaemonStartedIn(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
      if (file.path().extension() != ".desktop") continue;
      if (const std::optional<std::string> entry = ReadEntry(file.path()); entry && StartsXScreenSaverDaemon(*entry)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return home != nullptr ? std::string(home) : std::string();
}

std::string XScreenSaverPrefsPath() {
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + "/.xscreensaver";
}

std::optional<std::string> LinuxSetupSystem::FindInstalledSaver() {
  const std::optional<std::string> saver = FindSaver(OwnProgramPath(), IsExecutableFile);
  // A path the daemon would split or interpret is not written at all.
  if (!saver || !IsPlainCommandWord(*saver)) return std::nullopt;
  return saver;
}

void LinuxSetupSystem::RegisterSaver(const std::string& saver) {
  const std::string path = XScreenSaverPrefsPath();
  if (path.empty()) return;
  // Only a regular file is edited: one that cannot be read (a pipe, a
  // device, a folder, no permission) is left alone rather than replaced.
  const common::FileBytes current = common::ReadWholeFile(path, {0, kMaxPrefsBytes});
  if (current.status != common::ReadStatus::Read && current.status != common::ReadStatus::Missing) return;
  const std::string text(current.bytes.begin(), current.bytes.end());
  const std::string updated = RegisterSaverInPrefs(text, saver);
  if (current && updated == text) return;
  common::ReplaceWholeFile(path, updated);
}

void LinuxSetupSystem::SwitchScreenSavingOn() {
  X11ServerSaver server;
  SwitchSavingOn(server);
}

void LinuxSetupSystem::OpenSaverSettings() {
  // Older XScreenSaver releases call the settings program xscreensaver-demo.
  if (!common::SpawnDetached({"xscreensaver-settings"})) common::SpawnDetached({"xscreensaver-demo"});
}

void LinuxSetupSystem::OpenAddress(const std::string& address) { common::SpawnDetached({"xdg-open", address}); }

SaverHost LinuxSetupSystem::Host() { return DecideSaverHost(ReadDesktopFacts(ProcessEnvironment())); }

void LinuxSetupSystem::AddDaemonAutostart() {
  const AutostartFolders folders = FindAutostartFolders(ProcessEnvironment(), HomeFolder());
  if (folders.user.empty()) return;
  std::vector<std::filesystem::path> all = folders.system;
  all.push_back(folders.user);
  if (DaemonStartedIn(all)) return;
  // An entry of that name is the user's (perhaps one that turns a system
  // entry off on purpose): it is never replaced.
  const std::filesystem::path entry = folders.user / kDaemonEntryName;
  std::error_code error;
  if (std::filesystem::symlink_status(entry, error).type() != std::filesystem::file_type::not_found) return;
  common::ReplaceWholeFile(entry, XScreenSaverDaemonEntry());
}

void LinuxSetupSystem::EnableIdleStart(const std::string& saver) {
  const AutostartFolders folders = FindAutostartFolders(ProcessEnvironment(), HomeFolder());
  if (!folders.user.empty()) {
    const std::filesystem::path entry = folders.user / kIdleStartEntryName;
    const std::string text = IdleStartEntry(saver);
    if (ReadEntry(entry) != std::optional<std::string>(text)) common::ReplaceWholeFile(entry, text);
  }
  // Now, too: one already running ends the new one at once.
  common::SpawnDetached({saver, "--idle"});
}

}  // namespace dalvane::setup
