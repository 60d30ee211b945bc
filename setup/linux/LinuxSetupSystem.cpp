// Wires the Linux pieces into the setup operations.
#include "setup/linux/LinuxSetupSystem.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "common/FileStore.h"
#include "common/ReadFile.h"
#include "common/Spawn.h"

#include "setup/linux/SaverLocation.h"
#include "setup/linux/X11ServerSaver.h"
#include "setup/linux/XScreenSaverPrefs.h"

namespace dalvane::setup {
namespace {
// The daemon's own file is a few kilobytes; anything far larger is not it.
constexpr std::uint64_t kMaxPrefsBytes = 16u * 1024 * 1024;
}  // namespace

std::string XScreenSaverPrefsPath() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || *home == '\0') return {};
  return std::string(home) + "/.xscreensaver";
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

}  // namespace dalvane::setup
