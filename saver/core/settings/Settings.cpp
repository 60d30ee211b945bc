// LoadSettings and SaveSettings, step by step.
#include "saver/core/settings/Settings.h"

#ifndef DALVANE_DEFAULT_IMAGE_DIR
#error "DALVANE_DEFAULT_IMAGE_DIR must be set by the build"
#endif

namespace dalvane::core {
namespace {

constexpr std::int32_t kDefaultDelay = 8;
constexpr std::int32_t kDefaultSpeed = 150;
constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";

std::string_view YesNo(bool yes) { return yes ? kTrue : kFalse; }

}  // namespace

std::string_view DefaultImageDir() { return DALVANE_DEFAULT_IMAGE_DIR; }

// The default folder is the caller's; the checks at the end rest on the texts read before them, so
// those reads have to come first.
void LoadSettings(DialogModel& dialog, const IniFile& ini, std::string_view defaultImageDir) {
  dialog.spnSpeed.SetValue(ini.ReadInteger(kSettingsSection, "Delay", kDefaultDelay));
  dialog.effectsValue = ini.ReadString(kSettingsSection, "Effects", kTrue).text;
  dialog.SetTrackSpeed(ini.ReadInteger(kSettingsSection, "Speed", kDefaultSpeed));
  // While the captions box is hidden the file's Captions is not read; captionsValue keeps what it
  // held, and the box is still set from that below.
  if (dialog.Captions().visible) {
    dialog.captionsValue = ini.ReadString(kSettingsSection, "Captions", kTrue).text;
  }
  // Kept beside imageDir so that a save can tell this program's own folder from a chosen one, and
  // UseOwnImageDir can go back to it.
  dialog.ownImageDir = std::string(defaultImageDir);
  TextValue imageDir = ini.ReadString(kSettingsSection, "ImageDir", defaultImageDir);
  dialog.imageDir = std::move(imageDir.text);
  dialog.imageDirCut = imageDir.cut;
  dialog.TrackSpeedChange();
  // Only the exact text counts as yes.
  dialog.SetTrackEffect(dialog.effectsValue == kTrue);
  dialog.SetCaptions(dialog.captionsValue == kTrue);
}

bool SaveImageDir(const DialogModel& dialog, IniFile& ini) {
  // Skipping the write counts as success, so a cut folder neither overwrites the file's longer
  // text nor makes SaveSettings report an error.
  if (dialog.imageDirCut) return true;
  if (dialog.ownImageDirInBuildTree && dialog.imageDir == dialog.ownImageDir) {
    return ini.RemoveKey(kSettingsSection, "ImageDir");
  }
  return ini.WriteString(kSettingsSection, "ImageDir", dialog.imageDir);
}

void UseOwnImageDir(DialogModel& dialog) {
  dialog.imageDir = dialog.ownImageDir;
  // Without this the next save would still take the folder for a cut one and leave the old
  // ImageDir in the file.
  dialog.imageDirCut = false;
}

std::optional<std::string> SaveSettings(DialogModel& dialog, IniFile& ini) {
  dialog.effectsValue = YesNo(dialog.TrackEffect().checked);
  dialog.captionsValue = YesNo(dialog.Captions().checked);
  // The first refused write ends the chain. A hidden captions box counts as written, so its key
  // stays as it is and ImageDir still gets its turn.
  const bool saved =
      ini.WriteInteger(kSettingsSection, "Delay", dialog.spnSpeed.Value()) &&
      ini.WriteString(kSettingsSection, "Effects", dialog.effectsValue) &&
      ini.WriteInteger(kSettingsSection, "Speed", dialog.TrackSpeed().Position()) &&
      (!dialog.Captions().visible || ini.WriteString(kSettingsSection, "Captions", dialog.captionsValue)) &&
      SaveImageDir(dialog, ini);
  if (saved) return std::nullopt;
  return ini.WriteErrorMessage();
}

}  // namespace dalvane::core
