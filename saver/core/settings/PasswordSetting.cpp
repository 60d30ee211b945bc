#include "saver/core/settings/PasswordSetting.h"

#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/IniText.h"

namespace dalvane::core {

UsePassword ReadUsePassword(const TextStore& store) {
  const LoadedText loaded = store.Load();
  if (loaded.status == LoadStatus::Missing) return UsePassword::ValueMissing;
  if (loaded.status == LoadStatus::Unreadable) return UsePassword::Yes;
  std::optional<std::string> value = FindIniValue(loaded.text, "Desktop", "ScreenSaveUsePassword");
  if (!value) return UsePassword::ValueMissing;
  // Read through the same buffer as every other value.
  if (value->size() > kValueBufferSize - 1) value->resize(kValueBufferSize - 1);
  const std::optional<std::int32_t> number = ParseProfileInteger(*value);
  return number && *number == 0 ? UsePassword::No : UsePassword::Yes;
}

}  // namespace dalvane::core
