// What a library caption takes from the system it runs on: a day and time
// and a country's name written in the user's language, and the places a
// position is named by. Each platform has its own (CMake picks the file);
// tests give their own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "saver/core/places/PlaceIndex.h"
#include "saver/core/show/ClockText.h"

namespace dalvane::core {

// A day and time on a wall clock, as a camera records it: no time zone.
struct CivilTime {
  int year = 0;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;

  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

class CaptionWords {
 public:
  virtual ~CaptionWords() = default;
  // The time and the date as the user's settings write them, in the user's
  // language; without them, as ISO 8601 writes them.
  virtual ClockText Clock(const CivilTime& now);
  // The day and time as the user's settings write them (Linux: LC_TIME;
  // Windows: the user's locale), in the user's language.
  virtual std::string DayAndTime(const CivilTime& when) = 0;
  // The country's name in the user's language (Linux: LC_MESSAGES and
  // LANGUAGE), or `english` where the system has no other.
  virtual std::string CountryName(std::string_view code, std::string_view english) = 0;
};

// The platform's. Made on the library's worker, which alone calls it.
std::unique_ptr<CaptionWords> SystemCaptionWords();

// The places where the platform keeps them (Linux: Debian's GeoNames files;
// Windows: the index the installer put beside the program); nothing when
// they are not there.
std::optional<PlaceIndex> LoadSystemPlaces();

}  // namespace dalvane::core
