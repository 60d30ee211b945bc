// The caption under a library picture: its file name, the day and time it
// was taken, where it was taken, or both.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "saver/core/library/CaptionSystem.h"
#include "saver/core/library/ExifTags.h"
#include "saver/core/places/PlaceIndex.h"
#include "saver/core/settings/LibrarySettings.h"

namespace dalvane::core {

// "2023:07:14 18:32:05" as cameras write it (the seconds may be missing);
// nothing for anything else, a camera's zeros for want of a clock included.
std::optional<CivilTime> ParseTakenAt(std::string_view exifDate);

// The file's modification time, local time; the platform's clock supplies
// it (tests pass a fixed one).
using ModifiedTime = std::function<std::optional<CivilTime>(const std::filesystem::path&)>;
std::optional<CivilTime> FileModifiedTime(const std::filesystem::path& path);

// Between the date and the place of a DatePlace caption.
inline constexpr std::string_view kCaptionSeparator = " \u00B7 ";

struct CaptionSources {
  ModifiedTime modified = FileModifiedTime;
  std::function<std::unique_ptr<CaptionWords>()> words = SystemCaptionWords;
  std::function<std::optional<PlaceIndex>()> places = LoadSystemPlaces;
};

// The captions of one library's pictures, made on its decoder thread. The
// words and the places are made once, at the first caption that needs
// them: a show without dates or places never reads them.
class PhotoCaptions {
 public:
  PhotoCaptions(CaptionMode mode, CaptionSources sources);

  // Date: the EXIF date taken, else the file's modification date. Place:
  // the place of the GPS position, nothing without one. DatePlace: both,
  // or whichever there is.
  std::string For(const std::filesystem::path& path, const PhotoTags& tags);

 private:
  std::string Date(const std::filesystem::path& path, const PhotoTags& tags);
  std::string Place(const PhotoTags& tags);
  CaptionWords* Words();
  const PlaceIndex* Places();

  const CaptionMode m_mode;
  CaptionSources m_sources;
  std::unique_ptr<CaptionWords> m_words;
  bool m_wordsMade = false;
  std::optional<PlaceIndex> m_places;
  bool m_placesLoaded = false;
};

}  // namespace dalvane::core
