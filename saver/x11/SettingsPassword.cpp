/*
 * Opens the settings file afresh on each query, so a changed setting counts at once; without a
 * path it reports SettingsMissing.
 */
#include "saver/x11/SettingsPassword.h"

#include "saver/core/AtomicFileStore.h"
#include "saver/core/PasswordSetting.h"

namespace dalvane::x11 {

core::UsePassword SettingsPassword::ReadUsePassword() {
  if (!m_settingsFile) return core::UsePassword::SettingsMissing;
  core::AtomicFileStore store(*m_settingsFile);
  const core::IniFile ini(store, m_settingsFile->filename().string());
  return core::ReadUsePassword(ini);
}

}  // namespace dalvane::x11
