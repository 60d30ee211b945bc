// Moving the five settings between the settings file and the dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "saver/core/settings/DialogModel.h"
#include "saver/core/settings/IniFile.h"

namespace dalvane::core {

inline constexpr std::string_view kSettingsFileName = "Dalvane.INI";
inline constexpr std::string_view kSettingsSection = "Config";

// The picture folder when the file names none: a setting of the build.
std::string_view DefaultImageDir();

// defaultImageDir: the picture folder when the file names none (a program
// run from its build tree passes the build's own pictures).
void LoadSettings(DialogModel& dialog, const IniFile& ini, std::string_view defaultImageDir = DefaultImageDir());

// ImageDir as the dialog holds it. The build tree's own folder is taken out
// of the file instead (an installed copy reading the file then finds its
// own pictures, not a build tree that may be gone); a folder that arrived
// cut is left as it stood. False when the file refused the change.
bool SaveImageDir(const DialogModel& dialog, IniFile& ini);

// "Dalvane's own pictures": ImageDir back to the running program's folder.
void UseOwnImageDir(DialogModel& dialog);

// Writes the settings key by key; on a refused write the remaining keys are
// skipped and the error text is returned. Keys written before it keep their
// new values.
std::optional<std::string> SaveSettings(DialogModel& dialog, IniFile& ini);

}  // namespace dalvane::core
