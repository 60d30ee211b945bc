/*
 * Maps the library settings between their typed form and the words in the settings file. Name
 * tables serve both directions, so a word that is written is one that reading recognises. Reading
 * takes each key by itself and falls back key by key, while writing first gathers the keys worth
 * storing and hands them over in a single call.
 */
#include "saver/core/settings/LibrarySettings.h"

#include <vector>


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
  // The "True" default covers only a missing key; any other stored text, even "true", turns this
  // off.
  settings.recursive = ini.ReadString(kLibrarySection, "Recursive", "True").text == "True";
  // Two fallbacks are needed: the ReadString default serves a missing key, value_or a word the
  // table does not hold.
  settings.fit = ParseFitMode(ini.ReadString(kLibrarySection, "Fit", "Fit").text).value_or(FitMode::Fit);
  settings.caption =
      ParseCaptionMode(ini.ReadString(kLibrarySection, "Caption", "None").text).value_or(CaptionMode::None);
  settings.motion =
      ValueNamed(kMotionModeNames, ini.ReadString(kLibrarySection, "Motion", "None").text).value_or(MotionMode::None);
  settings.transition = ValueNamed(kTransitionModeNames, ini.ReadString(kLibrarySection, "Transition", "Blocks").text)
                            .value_or(TransitionMode::Blocks);
  settings.background = ValueNamed(kBackgroundModeNames, ini.ReadString(kLibrarySection, "Background", "Black").text)
                            .value_or(BackgroundMode::Black);
  settings.pairs = ini.ReadString(kLibrarySection, "Pairs", "False").text == "True";
  settings.clock = ini.ReadString(kLibrarySection, "Clock", "False").text == "True";
  settings.browse = ini.ReadString(kLibrarySection, "Browse", "False").text == "True";
  return settings;
}

bool WriteLibrarySettings(IniFile& ini, const LibrarySettings& settings, bool keepFolder) {
  std::vector<IniFile::KeyValue> keys = {
      {"Folder", settings.folder},
      {"Recursive", settings.recursive ? "True" : "False"},
      {"Fit", FitModeName(settings.fit)},
      {"Caption", CaptionModeName(settings.caption)},
  };
  // Folder has to stay first in the list above, because this drops whatever stands there.
  if (keepFolder) keys.erase(keys.begin());
  // The ways a photo lives on the screen came later: a file that never named
  // them gets them only once they are not what it meant all along.
  const LibrarySettings defaults;
  const auto liveKey = [&](std::string_view key, std::string_view value, bool isDefault) {
    // Stands in for a missing key, so that a key present with an empty value still counts as
    // present.
    constexpr std::string_view kAbsent = "\x01";
    // A default is written only over an existing key. With Motion=PanZoom in the file, going back
    // to None must store "None" or the old word would stay; with no Motion line, nothing is added.
    if (!isDefault || ini.ReadString(kLibrarySection, key, kAbsent).text != kAbsent) keys.emplace_back(key, value);
  };
  liveKey("Motion", NameOf(kMotionModeNames, settings.motion), settings.motion == defaults.motion);
  liveKey("Transition", NameOf(kTransitionModeNames, settings.transition), settings.transition == defaults.transition);
  liveKey("Background", NameOf(kBackgroundModeNames, settings.background), settings.background == defaults.background);
  liveKey("Pairs", settings.pairs ? "True" : "False", settings.pairs == defaults.pairs);
  liveKey("Clock", settings.clock ? "True" : "False", settings.clock == defaults.clock);
  liveKey("Browse", settings.browse ? "True" : "False", settings.browse == defaults.browse);
  // The pairs are views, the folder's into settings itself, so they are used up here while their
  // texts still live.
  return ini.WriteStrings(kLibrarySection, keys);
}

}  // namespace dalvane::core
