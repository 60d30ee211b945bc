#include "saver/win32/SettingsLocation.h"

#include <string>

#include "saver/core/settings/Settings.h"

namespace dalvane::win32 {

core::LoadedText FallbackTextStore::Load() const {
  core::LoadedText perUser = m_perUser.Load();
  // An unreadable per-user file is reported as such: falling back would let
  // the next save replace it with the legacy text.
  if (perUser.status != core::LoadStatus::Missing) return perUser;
  return m_legacy.Load();
}

SettingsPaths SettingsPathsIn(const std::filesystem::path& appData, const std::filesystem::path& windowsDirectory) {
  const std::string fileName(core::kSettingsFileName);
  return {appData / "Dalvane" / fileName, windowsDirectory / fileName};
}

std::string InstalledPicturesFolder(std::string_view programFiles) {
  if (programFiles.empty()) return std::string(core::DefaultImageDir());
  std::string folder(programFiles);
  if (folder.back() != '\\') folder += '\\';
  return folder + DALVANE_INSTALL_FOLDER;
}

}  // namespace dalvane::win32
