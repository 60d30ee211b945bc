// Hears of the settings file being saved, so a new idle time from the
// settings dialog counts at once. Only writes wake the idle start.
#pragma once

#include <filesystem>
#include <optional>

namespace dalvane::idle {

class SettingsWatch {
 public:
  // No file (no home folder) or no inotify: a watch that never fires.
  explicit SettingsWatch(std::optional<std::filesystem::path> file);
  ~SettingsWatch();
  SettingsWatch(const SettingsWatch&) = delete;
  SettingsWatch& operator=(const SettingsWatch&) = delete;

  int Descriptor() const { return m_fd; }
  // After the descriptor is readable: true when the file may have changed.
  bool Changed();

 private:
  void WatchFolderOrItsParent();

  std::optional<std::filesystem::path> m_file;
  int m_fd = -1;
  int m_folderWatch = -1;
  int m_parentWatch = -1;
};

}  // namespace dalvane::idle
