// The per-user "ask for a password" setting, kept in the settings file.
#pragma once

#include "saver/core/IniFile.h"
#include "saver/core/ShowPlatform.h"

namespace dalvane::core {

// [Desktop] ScreenSaveUsePassword: missing or not a number gives ValueMissing,
// 0 gives No, anything else Yes.
UsePassword ReadUsePassword(const IniFile& ini);

}  // namespace dalvane::core
