// The per-user "ask for a password" setting: what each platform finds where
// it keeps it, and the one rule that decides from that.
#pragma once

#include <cstdint>
#include <string>

#include "saver/core/settings/TextStore.h"

namespace dalvane::core {

// Whether the user asks for a password before the show ends.
enum class UsePassword {
  SettingsMissing,  // the per-user settings cannot be opened: no check
  ValueMissing,     // opened, but the value is absent or not a number: no check
  No,
  Yes,
};

// What a platform found where the setting is kept.
struct PasswordSettingFacts {
  enum class Found {
    NoSettings,  // the per-user settings do not exist at all
    NoValue,     // they exist, without the value
    Unreadable,  // the value (or the settings holding it) exists but cannot be read
    Text,        // a text, as stored
    Number,      // a number, as stored
    Other,       // something that is neither
  };
  Found found = Found::NoSettings;
  std::string text = {};    // Text
  std::int64_t number = 0;  // Number
};

// The one rule, for every platform: no settings, or no value, ask for no
// password; 0 asks for none; any other number asks. A value that cannot be
// read, or is no number, asks too: it may mean yes, and a show that cannot
// tell must not end unchecked. Texts are read as the settings file's
// numbers are (through the same buffer, "0x" hex allowed, nothing else
// around the number).
UsePassword DecideUsePassword(const PasswordSettingFacts& facts);

// The facts in the settings file: [Desktop] ScreenSaveUsePassword.
PasswordSettingFacts ReadPasswordSettingFacts(const TextStore& store);

// The two together, for a platform that keeps the setting in the settings file.
UsePassword ReadUsePassword(const TextStore& store);

}  // namespace dalvane::core
