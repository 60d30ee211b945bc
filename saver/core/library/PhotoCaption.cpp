/*
 * Builds a picture's caption from its tags and, where they hold no usable date, from the file's
 * own time. The mode decides which parts are made, and a part that cannot be had becomes an empty
 * string rather than an error. The words and the place index are fetched on first need and then
 * kept in members without a lock, so one object must not be used from two threads at once.
 */
#include "saver/core/library/PhotoCaption.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <mutex>

#include "saver/core/places/PlaceName.h"

namespace dalvane::core {
namespace {

std::optional<int> Number(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars accepts a minus sign, so it is refused here: ParseTakenAt checks hour and minute
  // only from above, and "-5" would pass as a minute. The test for empty digits must stay ahead of
  // digits[0].
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || digits[0] == '-' ||
      digits[0] == '+') {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<CivilTime> ParseTakenAt(std::string_view exif) {
  // YYYY:MM:DD HH:MM:SS; cameras without a clock write zeros or blanks.
  if (exif.size() < 16 || exif[4] != ':' || exif[7] != ':' || exif[10] != ' ' || exif[13] != ':') return {};
  const auto year = Number(exif.substr(0, 4)), month = Number(exif.substr(5, 2)), day = Number(exif.substr(8, 2));
  const auto hour = Number(exif.substr(11, 2)), minute = Number(exif.substr(14, 2));
  if (!year || !month || !day || !hour || !minute) return {};
  if (*year == 0 || *month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59) return {};
  return CivilTime{*year, *month, *day, *hour, *minute};
}

std::optional<CivilTime> FileModifiedTime(const std::filesystem::path& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::time_t time = std::chrono::system_clock::to_time_t(system);
  // localtime's buffer is shared; this is its only user in the program.
  static std::mutex mutex;
  // Held until the return value is built, since local points into the shared buffer.
  const std::lock_guard lock(mutex);
  const std::tm* local = std::localtime(&time);
  if (local == nullptr) return {};
  // tm counts years from 1900 and months from 0: July 2023 is held as 123 and 6.
  return CivilTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min};
}

PhotoCaptions::PhotoCaptions(CaptionMode mode, CaptionSources sources) : m_mode(mode), m_sources(std::move(sources)) {}

std::string PhotoCaptions::For(const std::filesystem::path& path, const PhotoTags& tags) {
  switch (m_mode) {
    case CaptionMode::None:
      return {};
    case CaptionMode::Name: {
      // The name goes out as UTF-8 whatever the platform's own path encoding; char8_t is a type
      // apart from char, hence the copy.
      const std::u8string name = path.filename().u8string();
      return std::string(name.begin(), name.end());
    }
    case CaptionMode::Date:
      return Date(path, tags);
    case CaptionMode::Place:
      return Place(tags);
    case CaptionMode::DatePlace: {
      std::string date = Date(path, tags);
      const std::string place = Place(tags);
      if (date.empty() || place.empty()) return date.empty() ? place : date;
      return date.append(kCaptionSeparator).append(place);
    }
  }
  return {};
}

std::string PhotoCaptions::Date(const std::filesystem::path& path, const PhotoTags& tags) {
  std::optional<CivilTime> when = ParseTakenAt(tags.takenAt);
  if (!when && m_sources.modified) when = m_sources.modified(path);
  // Without a time there is nothing to word, so the words are not made for it.
  CaptionWords* words = when ? Words() : nullptr;
  return words != nullptr ? words->DayAndTime(*when) : std::string();
}

std::string PhotoCaptions::Place(const PhotoTags& tags) {
  // Tested first, so that pictures without a position never cause the place index to be loaded.
  if (!tags.position) return {};
  const PlaceIndex* places = Places();
  if (places == nullptr) return {};
  const std::optional<NamedPlace> named = NamePlace(*places, *tags.position);
  if (!named) return {};
  CaptionWords* words = Words();
  return PlaceText(*named, [&](std::string_view code, std::string_view english) {
    // Without words the place is still named, with the country in English.
    return words != nullptr ? words->CountryName(code, english) : std::string(english);
  });
}

CaptionWords* PhotoCaptions::Words() {
  if (!m_wordsMade && m_sources.words) m_words = m_sources.words();
  // Set even when nothing came back, so a source that fails is asked once and not again for every
  // picture.
  m_wordsMade = true;
  return m_words.get();
}

const PlaceIndex* PhotoCaptions::Places() {
  if (!m_placesLoaded && m_sources.places) m_places = m_sources.places();
  m_placesLoaded = true;
  // The pointer stays good for this object's life, as m_places is not assigned again once loaded.
  return m_places ? &*m_places : nullptr;
}

}  // namespace dalvane::core
