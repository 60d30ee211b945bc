/*
 * Reads the password setting through a new file store on each call, or answers SettingsMissing at
 * once when it holds no path.
 */
#include "saver/posix/SettingsPassword.h"

#include "saver/core/settings/AtomicFileStore.h"
#include "saver/core/settings/PasswordSetting.h"

namespace dalvane::posix {

core::UsePassword SettingsPassword::ReadUsePassword() const {
  if (!m_settingsFile) return core::UsePassword::SettingsMissing;
  const core::AtomicFileStore store(*m_settingsFile);
  return core::ReadUsePassword(store);
}

}  // namespace dalvane::posix
