#include "saver/core/settings/PasswordSetting.h"

#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/IniText.h"

namespace dalvane::core {

UsePassword DecideUsePassword(const PasswordSettingFacts& facts) {
  using Found = PasswordSettingFacts::Found;
  switch (facts.found) {
    case Found::NoSettings:
      return UsePassword::SettingsMissing;
    case Found::NoValue:
      return UsePassword::ValueMissing;
    case Found::Number:
      return facts.number == 0 ? UsePassword::No : UsePassword::Yes;
    case Found::Text: {
      // Read through the same buffer as every other value.
      std::string text = facts.text;
      if (text.size() > kValueBufferSize - 1) text.resize(kValueBufferSize - 1);
      const std::optional<std::int32_t> number = ParseProfileInteger(text);
      return number && *number == 0 ? UsePassword::No : UsePassword::Yes;
    }
    case Found::Unreadable:
    case Found::Other:
      break;
  }
  return UsePassword::Yes;
}

PasswordSettingFacts ReadPasswordSettingFacts(const TextStore& store) {
  using Found = PasswordSettingFacts::Found;
  const LoadedText loaded = store.Load();
  // No settings file is no value: the file holds the other settings too, and
  // is written only when they are saved.
  if (loaded.status == LoadStatus::Missing) return {Found::NoValue};
  if (loaded.status == LoadStatus::Unreadable) return {Found::Unreadable};
  std::optional<std::string> value = FindIniValue(loaded.text, "Desktop", "ScreenSaveUsePassword");
  if (!value) return {Found::NoValue};
  return {Found::Text, std::move(*value)};
}

UsePassword ReadUsePassword(const TextStore& store) { return DecideUsePassword(ReadPasswordSettingFacts(store)); }

}  // namespace dalvane::core
