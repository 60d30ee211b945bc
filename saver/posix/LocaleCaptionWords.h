// Linux: a caption's day and time through ICU, in the language and format
// of the locale LC_TIME names (LC_ALL before it, LANG after it, as POSIX
// orders them); a country's name through iso-codes' gettext catalogue
// (domain iso_3166-1) in the language of LC_MESSAGES, or of LANGUAGE where
// gettext takes that.
#pragma once

#include <locale.h>
#include <unicode/udat.h>

#include <memory>
#include <string>

#include "saver/core/library/CaptionSystem.h"
#include "saver/posix/Environment.h"

namespace dalvane::posix {

// "de_DE.UTF-8@euro" as POSIX names it becomes "de_DE" as ICU does; the C
// and POSIX locales become ICU's "en_US_POSIX".
std::string IcuLocaleName(std::string_view posixName);

class LocaleCaptionWords final : public core::CaptionWords {
 public:
  explicit LocaleCaptionWords(const EnvironmentLookup& environment);
  ~LocaleCaptionWords() override;
  LocaleCaptionWords(const LocaleCaptionWords&) = delete;
  LocaleCaptionWords& operator=(const LocaleCaptionWords&) = delete;

  std::string DayAndTime(const core::CivilTime& when) override;
  core::ClockText Clock(const core::CivilTime& now) override;
  std::string CountryName(std::string_view code, std::string_view english) override;

 private:
  UDateFormat* m_dates = nullptr;  // null: ICU could not open the locale's formats
  UDateFormat* m_clockTime = nullptr;
  UDateFormat* m_clockDate = nullptr;
  locale_t m_messages = nullptr;
};

}  // namespace dalvane::posix
