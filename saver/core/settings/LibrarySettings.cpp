#include "saver/core/settings/LibrarySettings.h"


namespace dalvane::core {
std::optional<FitMode> ParseFitMode(std::string_view text, NameCase match) {
  return ValueNamed(kFitModeNames, text, match);
}

std::optional<CaptionMode> ParseCaptionMode(std::string_view text, NameCase match) {
  return ValueNamed(kCaptionModeNames, text, match);
}

std::string_view FitModeName(FitMode mode) { return NameOf(kFitModeNames, mode); }

std::string_view CaptionModeName(CaptionMode mode) { return NameOf(kCaptionModeNames, mode); }

LibrarySettings ReadLibrarySettings(const IniFile& ini) {
  LibrarySettings settings;
  settings.folder = ini.ReadString(kLibrarySection, "Folder", "").text;
  settings.recursive = ini.ReadString(kLibrarySection, "Recursive", "True").text == "True";
  settings.fit = ParseFitMode(ini.ReadString(kLibrarySection, "Fit", "Fit").text).value_or(FitMode::Fit);
  settings.caption =
      ParseCaptionMode(ini.ReadString(kLibrarySection, "Caption", "None").text).value_or(CaptionMode::None);
  return settings;
}

bool WriteLibrarySettings(IniFile& ini, const LibrarySettings& settings, bool keepFolder) {
  const IniFile::KeyValue all[] = {
      {"Folder", settings.folder},
      {"Recursive", settings.recursive ? "True" : "False"},
      {"Fit", FitModeName(settings.fit)},
      {"Caption", CaptionModeName(settings.caption)},
  };
  return ini.WriteStrings(kLibrarySection, std::span(all).subspan(keepFolder ? 1 : 0));
}

}  // namespace dalvane::core
