// Where the settings file lives on Windows. The Windows directory is not
// writable without elevation today, so the file is read from the per-user
// folder when it is there, else from the Windows directory where earlier
// installations kept it, and is always saved to the per-user folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "saver/core/settings/AtomicFileStore.h"
#include "saver/core/settings/TextStore.h"

namespace dalvane::win32 {

// Reads the per-user file when it exists, else the legacy one; saves to the
// per-user file, so the first save carries the legacy file's other lines over.
class FallbackTextStore final : public core::TextStore {
 public:
  FallbackTextStore(std::filesystem::path perUser, std::filesystem::path legacy)
      : m_perUser(std::move(perUser)), m_legacy(std::move(legacy)) {}

  core::LoadedText Load() const override;
  bool Save(std::string_view text) override { return m_perUser.Save(text); }

 private:
  core::AtomicFileStore m_perUser;
  core::AtomicFileStore m_legacy;
};

// "<folder>\Dalvane\Dalvane.INI" under the per-user application data folder,
// and "<Windows directory>\Dalvane.INI".
struct SettingsPaths {
  std::filesystem::path perUser;
  std::filesystem::path legacy;
};
SettingsPaths SettingsPathsIn(const std::filesystem::path& appData, const std::filesystem::path& windowsDirectory);

// The picture folder the installer fills: the build's install folder under the
// Program Files folder as the system reports it, which need not be on C:.
// Without one, the usual place.
std::string InstalledPicturesFolder(std::string_view programFiles);

}  // namespace dalvane::win32
