// Wires the Linux pieces into the setup operations.
#include "linux/LinuxSetupSystem.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "linux/PrefsFile.h"
#include "linux/SaverLocation.h"
#include "linux/Spawn.h"
#include "linux/X11ServerSaver.h"
#include "linux/XScreenSaverPrefs.h"

namespace dalvane::setup {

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
  // An unreadable file is left alone rather than replaced by a fresh one.
  const std::optional<FileText> current = ReadTextFile(path);
  if (!current) return;
  const std::string updated = RegisterSaverInPrefs(current->text, saver);
  if (current->exists && updated == current->text) return;
  ReplaceTextFile(path, updated);
}

void LinuxSetupSystem::SwitchScreenSavingOn() {
  X11ServerSaver server;
  SwitchSavingOn(server);
}

void LinuxSetupSystem::OpenSaverSettings() {
  // Older XScreenSaver releases call the settings program xscreensaver-demo.
  if (!SpawnDetached({"xscreensaver-settings"})) SpawnDetached({"xscreensaver-demo"});
}

void LinuxSetupSystem::OpenAddress(const std::string& address) { SpawnDetached({"xdg-open", address}); }

}  // namespace dalvane::setup
