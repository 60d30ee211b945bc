/*
 * Reads the setting as text and parses it afterwards, so text that is no number stays distinct
 * from a stored 0.
 */
#include "saver/core/PasswordSetting.h"

namespace dalvane::core {

UsePassword ReadUsePassword(const IniFile& ini) {
  const TextValue value = ini.ReadString("Desktop", "ScreenSaveUsePassword", "");
  const std::optional<std::int32_t> number = ParseProfileInteger(value.text);
  if (!number) return UsePassword::ValueMissing;
  return *number == 0 ? UsePassword::No : UsePassword::Yes;
}

}  // namespace dalvane::core
