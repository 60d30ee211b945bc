#include "saver/core/settings/LibrarySettings.h"

#include <array>
#include <utility>

namespace dalvane::core {
namespace {

template <typename Mode, std::size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, Mode>, N>& table, Mode mode) {
  for (const auto& [name, entry] : table) {
    if (entry == mode) return name;
  }
  return table[0].first;
}

template <typename Mode, std::size_t N>
std::optional<Mode> Lookup(const std::array<std::pair<std::string_view, Mode>, N>& table, std::string_view text) {
  for (const auto& [name, mode] : table) {
    if (name == text) return mode;
  }
  return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, FitMode>, 3> kFitNames{
    {{"Fit", FitMode::Fit}, {"Fill", FitMode::Fill}, {"Stretch", FitMode::Stretch}}};
constexpr std::array<std::pair<std::string_view, CaptionMode>, 5> kCaptionNames{{{"None", CaptionMode::None},
                                                                                  {"Name", CaptionMode::Name},
                                                                                  {"Date", CaptionMode::Date},
                                                                                  {"Place", CaptionMode::Place},
                                                                                  {"DatePlace", CaptionMode::DatePlace}}};

}  // namespace

std::optional<FitMode> ParseFitMode(std::string_view text) { return Lookup(kFitNames, text); }

std::optional<CaptionMode> ParseCaptionMode(std::string_view text) { return Lookup(kCaptionNames, text); }

std::string_view FitModeName(FitMode mode) { return NameOf(kFitNames, mode); }

std::string_view CaptionModeName(CaptionMode mode) { return NameOf(kCaptionNames, mode); }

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
