#include "saver/posix/LocaleCaptionWords.h"

#include <libintl.h>
#include <unicode/ustring.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "saver/posix/IsoCountryNames.h"

#ifndef DALVANE_ISO_CODES_LOCALE_DIR
#error "DALVANE_ISO_CODES_LOCALE_DIR must be set by the build"
#endif

namespace dalvane::posix {
namespace {

constexpr const char* kCountryDomain = "iso_3166-1";

// The first of the variables that is set and not empty, as setlocale reads them.
std::string LocaleFor(const EnvironmentLookup& environment, const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    if (std::optional<std::string> value = environment(name); value && !value->empty()) return *value;
  }
  return {};
}

// The milliseconds since the epoch at which a clock in UTC shows `when`:
// the formatter, set to UTC, then writes the wall-clock time unchanged.
double WallClockMilliseconds(const core::CivilTime& when) {
  using namespace std::chrono;
  const year_month_day day{year{when.year}, month{static_cast<unsigned>(when.month)},
                           std::chrono::day{static_cast<unsigned>(when.day)}};
  const sys_time<minutes> at = sys_days{day} + hours{when.hour} + minutes{when.minute};
  return static_cast<double>(duration_cast<milliseconds>(at.time_since_epoch()).count());
}

// A formatted moment as UTF-8; nothing when ICU fails.
std::string Formatted(UDateFormat* format, const core::CivilTime& when) {
  if (format == nullptr) return {};
  UChar text[128];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = udat_format(format, WallClockMilliseconds(when), text, 128, nullptr, &status);
  char utf8[512];
  int32_t utf8Length = 0;
  if (U_SUCCESS(status)) u_strToUTF8(utf8, sizeof utf8, &utf8Length, text, length, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return {};
  return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

UDateFormat* OpenFormat(UDateFormatStyle time, UDateFormatStyle date, const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  static constexpr UChar kUtc[] = u"UTC";
  UDateFormat* format = udat_open(time, date, locale.c_str(), kUtc, -1, nullptr, 0, &status);
  if (U_FAILURE(status)) {
    if (format != nullptr) udat_close(format);
    return nullptr;
  }
  return format;
}

std::string Iso(const core::CivilTime& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", when.year, when.month, when.day, when.hour,
                when.minute);
  return text;
}

}  // namespace

std::string IcuLocaleName(std::string_view posixName) {
  std::string_view name = posixName.substr(0, posixName.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return "en_US_POSIX";
  return std::string(name);
}

LocaleCaptionWords::LocaleCaptionWords(const EnvironmentLookup& environment) {
  const std::string timeLocale = IcuLocaleName(LocaleFor(environment, "LC_TIME"));
  m_dates = OpenFormat(UDAT_SHORT, UDAT_LONG, timeLocale);
  // The clock: the time alone, and the day with its weekday.
  m_clockTime = OpenFormat(UDAT_SHORT, UDAT_NONE, timeLocale);
  m_clockDate = OpenFormat(UDAT_NONE, UDAT_FULL, timeLocale);
  // A locale the system has not generated cannot be opened; C.UTF-8 always
  // can, and under it gettext still follows LANGUAGE.
  const std::string messages = LocaleFor(environment, "LC_MESSAGES");
  m_messages = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, messages.c_str(), nullptr);
  if (m_messages == nullptr) m_messages = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "C.UTF-8", nullptr);
  bindtextdomain(kCountryDomain, DALVANE_ISO_CODES_LOCALE_DIR);
  bind_textdomain_codeset(kCountryDomain, "UTF-8");
}

LocaleCaptionWords::~LocaleCaptionWords() {
  for (UDateFormat* format : {m_dates, m_clockTime, m_clockDate}) {
    if (format != nullptr) udat_close(format);
  }
  if (m_messages != nullptr) freelocale(m_messages);
}

std::string LocaleCaptionWords::DayAndTime(const core::CivilTime& when) {
  const std::string text = Formatted(m_dates, when);
  return text.empty() ? Iso(when) : text;
}

core::ClockText LocaleCaptionWords::Clock(const core::CivilTime& now) {
  core::ClockText text{Formatted(m_clockTime, now), Formatted(m_clockDate, now)};
  if (text.time.empty() || text.date.empty()) return CaptionWords::Clock(now);
  return text;
}

std::string LocaleCaptionWords::CountryName(std::string_view code, std::string_view english) {
  const std::string message(IsoCountryMessage(code));
  if (message.empty() || m_messages == nullptr) return std::string(english);
  // The catalogue is read in this thread's locale only, for this one look-up.
  const locale_t previous = uselocale(m_messages);
  const char* translated = dgettext(kCountryDomain, message.c_str());
  uselocale(previous);
  // Untranslated, gettext hands back the message id: the gazetteer's own
  // English name is then the shorter and the more usual.
  if (translated == nullptr || std::strcmp(translated, message.c_str()) == 0) return std::string(english);
  return translated;
}

}  // namespace dalvane::posix

namespace dalvane::core {

std::unique_ptr<CaptionWords> SystemCaptionWords() {
  // The environment read directly: the library stands below saver/posix's
  // own library, which holds ProcessEnvironment.
  return std::make_unique<posix::LocaleCaptionWords>([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  });
}

}  // namespace dalvane::core
