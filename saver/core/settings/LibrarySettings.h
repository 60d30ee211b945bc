// The photo library's settings: a folder of the user's own pictures, how
// each is fitted to the screen, what its caption says, and how the photos
// live on it (moving, fading in, a blurred fill, portraits in pairs). No
// folder means the program's own pictures, exactly as without a library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "saver/core/pictures/Fitting.h"
#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/NameTable.h"

namespace dalvane::core {

inline constexpr std::string_view kLibrarySection = "Library";

// Date: when the photo was taken; Place: where (from its GPS position);
// DatePlace: both.
enum class CaptionMode { None, Name, Date, Place, DatePlace };

// The words the settings file holds for them; the command line takes them
// in lower case.
inline constexpr Named<FitMode> kFitModeNames[] = {
    {"Fit", FitMode::Fit}, {"Fill", FitMode::Fill}, {"Stretch", FitMode::Stretch}};
inline constexpr Named<CaptionMode> kCaptionModeNames[] = {{"None", CaptionMode::None},
                                                            {"Name", CaptionMode::Name},
                                                            {"Date", CaptionMode::Date},
                                                            {"Place", CaptionMode::Place},
                                                            {"DatePlace", CaptionMode::DatePlace}};

// PanZoom: while a photo stands, its view drifts and zooms slowly.
enum class MotionMode { None, PanZoom };
// How the next photo comes: the block patterns, a crossfade, or by turns.
enum class TransitionMode { Blocks, Crossfade, Mixed };
// What fills the bands beside a fitted photo.
enum class BackgroundMode { Black, Blurred };

inline constexpr Named<MotionMode> kMotionModeNames[] = {{"None", MotionMode::None}, {"PanZoom", MotionMode::PanZoom}};
inline constexpr Named<TransitionMode> kTransitionModeNames[] = {
    {"Blocks", TransitionMode::Blocks}, {"Crossfade", TransitionMode::Crossfade}, {"Mixed", TransitionMode::Mixed}};
inline constexpr Named<BackgroundMode> kBackgroundModeNames[] = {{"Black", BackgroundMode::Black},
                                                                 {"Blurred", BackgroundMode::Blurred}};

struct LibrarySettings {
  std::string folder;  // empty: no library
  bool recursive = true;
  FitMode fit = FitMode::Fit;
  CaptionMode caption = CaptionMode::None;
  MotionMode motion = MotionMode::None;
  TransitionMode transition = TransitionMode::Blocks;
  BackgroundMode background = BackgroundMode::Black;
  // Two portrait photos side by side on a landscape monitor.
  bool pairs = false;
  // The time and date over the photos.
  bool clock = false;
  // The arrows, the space bar and I browse the photos rather than end the
  // show (never while a password is asked for).
  bool browse = false;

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
