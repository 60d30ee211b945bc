/*
 * Turns times and country codes into caption text through the Windows locale functions, with a
 * plain fallback for each. Times pass through SystemTimeOf into the date and time formatters, and
 * the wide results come back through Utf8. The country lookup is resolved once in the constructor
 * and may stay null, which CountryName checks on each call.
 */
#include "saver/win32/Win32CaptionWords.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace dalvane::win32 {
namespace {

std::string Utf8(const wchar_t* text) {
  // With -1 as input length the count includes the closing NUL: three ASCII letters give 4. So 0
  // is a failure and 1 an empty text, and both return an empty string.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
  out.pop_back();  // the closing NUL
  return out;
}

std::string Iso(const core::CivilTime& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", when.year, when.month, when.day, when.hour,
                when.minute);
  return text;
}

}  // namespace

Win32CaptionWords::Win32CaptionWords(std::wstring locale) : m_locale(std::move(locale)) {
  // Looked up rather than linked: older systems lack it.
  if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
    m_geoInfo = reinterpret_cast<GetGeoInfoExFunction>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetGeoInfoEx")));
  }
}

namespace {
// The date must be a real one, as the weekday is computed from it. Both sides count from Sunday as
// 0: 7 March 2024, a Thursday, gives 4. Seconds stay zero.
SYSTEMTIME SystemTimeOf(const core::CivilTime& when) {
  using namespace std::chrono;
  const sys_days day{year{when.year} / month{static_cast<unsigned>(when.month)} /
                     std::chrono::day{static_cast<unsigned>(when.day)}};
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(when.year);
  time.wMonth = static_cast<WORD>(when.month);
  time.wDay = static_cast<WORD>(when.day);
  time.wDayOfWeek = static_cast<WORD>(weekday{day}.c_encoding());
  time.wHour = static_cast<WORD>(when.hour);
  time.wMinute = static_cast<WORD>(when.minute);
  return time;
}
}  // namespace

std::string Win32CaptionWords::DayAndTime(const core::CivilTime& when) {
  const SYSTEMTIME time = SystemTimeOf(when);
  // An empty name would mean the invariant locale to Windows, so it is replaced by the user
  // default.
  const wchar_t* locale = m_locale.empty() ? LOCALE_NAME_USER_DEFAULT : m_locale.c_str();
  wchar_t date[128], clock[64];
  // If either half fails, both are replaced, so a caption never mixes a localised date with an ISO
  // time.
  if (GetDateFormatEx(locale, DATE_LONGDATE, &time, nullptr, date, 128, nullptr) == 0 ||
      GetTimeFormatEx(locale, TIME_NOSECONDS, &time, nullptr, clock, 64) == 0) {
    return Iso(when);
  }
  return Utf8(date) + " " + Utf8(clock);
}

core::ClockText Win32CaptionWords::Clock(const core::CivilTime& now) {
  const SYSTEMTIME time = SystemTimeOf(now);
  const wchar_t* locale = m_locale.empty() ? LOCALE_NAME_USER_DEFAULT : m_locale.c_str();
  wchar_t date[128], clock[64];
  if (GetDateFormatEx(locale, DATE_LONGDATE, &time, nullptr, date, 128, nullptr) == 0 ||
      GetTimeFormatEx(locale, TIME_NOSECONDS, &time, nullptr, clock, 64) == 0) {
    return CaptionWords::Clock(now);
  }
  // The time comes first here, the date second, the reverse of DayAndTime.
  return {Utf8(clock), Utf8(date)};
}

std::string Win32CaptionWords::CountryName(std::string_view code, std::string_view english) {
  if (m_geoInfo == nullptr || code.size() != 2) return std::string(english);
  // Each char is widened by itself, which suits the ASCII letters of a country code.
  wchar_t location[3] = {static_cast<wchar_t>(code[0]), static_cast<wchar_t>(code[1]), 0};
  wchar_t name[128];
  // Wine (8) has no friendly names and says so: the English name then.
  if (m_geoInfo(location, GEO_FRIENDLYNAME, name, 128) <= 0) return std::string(english);
  std::string named = Utf8(name);
  return named.empty() ? std::string(english) : named;
}

}  // namespace dalvane::win32

namespace dalvane::core {

// Defines the core's factory for this platform, with the user's own locale.
std::unique_ptr<CaptionWords> SystemCaptionWords() { return std::make_unique<win32::Win32CaptionWords>(); }

}  // namespace dalvane::core
