// The photo library's settings: a folder of the user's own pictures, how
// each is fitted to the screen and what its caption says. No folder means
// the program's own pictures, exactly as without a library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "saver/core/pictures/Fitting.h"
#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/NameTable.h"

namespace dalvane::core {

inline constexpr std::string_view kLibrarySection = "Library";

enum class CaptionMode { None, Name, Date };

// The words the settings file holds for them; the command line takes them
// in lower case.
inline constexpr Named<FitMode> kFitModeNames[] = {
    {"Fit", FitMode::Fit}, {"Fill", FitMode::Fill}, {"Stretch", FitMode::Stretch}};
inline constexpr Named<CaptionMode> kCaptionModeNames[] = {
    {"None", CaptionMode::None}, {"Name", CaptionMode::Name}, {"Date", CaptionMode::Date}};

struct LibrarySettings {
  std::string folder;  // empty: no library
  bool recursive = true;
  FitMode fit = FitMode::Fit;
  CaptionMode caption = CaptionMode::None;

  bool Enabled() const { return !folder.empty(); }
  friend bool operator==(const LibrarySettings&, const LibrarySettings&) = default;
};

// Values follow the settings file's rules: "True" exactly is yes, and a
// value that is not one of the words (exactly, as written above) gives the
// key's default.
LibrarySettings ReadLibrarySettings(const IniFile& ini);

std::optional<FitMode> ParseFitMode(std::string_view text, NameCase match = NameCase::AsWritten);
std::optional<CaptionMode> ParseCaptionMode(std::string_view text, NameCase match = NameCase::AsWritten);
std::string_view FitModeName(FitMode mode);
std::string_view CaptionModeName(CaptionMode mode);

// Writes the keys in one replacement of the file: all or, when refused,
// none. keepFolder leaves the file's folder as it stands.
bool WriteLibrarySettings(IniFile& ini, const LibrarySettings& settings, bool keepFolder = false);

}  // namespace dalvane::core
