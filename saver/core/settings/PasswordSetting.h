// The per-user "ask for a password" setting, kept in the settings file.
#pragma once

#include "saver/core/show/ShowPlatform.h"
#include "saver/core/settings/TextStore.h"

namespace dalvane::core {

// [Desktop] ScreenSaveUsePassword. No file, or no such line: ValueMissing (no
// check). 0: No; any other number: Yes. A line whose value is no number, or
// a file that exists but cannot be read, also gives Yes: the setting may ask
// for a password, and a show that cannot tell must not end unchecked.
UsePassword ReadUsePassword(const TextStore& store);

}  // namespace dalvane::core
