// Windows: a caption's day and time in the user's long date and short time
// formats (GetDateFormatEx, GetTimeFormatEx), a country's name as the
// user's Windows calls it (GetGeoInfoEx, Windows 10 1709 and later), else
// the data's English name.
#pragma once

#include <windows.h>

#include <string>

#include "saver/core/library/CaptionSystem.h"

namespace dalvane::win32 {

using GetGeoInfoExFunction = int(WINAPI*)(PWSTR, GEOTYPE, PWSTR, int);

class Win32CaptionWords final : public core::CaptionWords {
 public:
  // `locale`: a locale name ("de-DE"); empty, the user's own.
  explicit Win32CaptionWords(std::wstring locale = {});

  std::string DayAndTime(const core::CivilTime& when) override;
  core::ClockText Clock(const core::CivilTime& now) override;
  std::string CountryName(std::string_view code, std::string_view english) override;

 private:
  std::wstring m_locale;
  GetGeoInfoExFunction m_geoInfo = nullptr;
};

}  // namespace dalvane::win32
