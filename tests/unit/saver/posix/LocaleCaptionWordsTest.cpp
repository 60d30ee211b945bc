// Dates and country names in the user's language: ICU's formats for the
// locale LC_TIME names, iso-codes' catalogue for LC_MESSAGES and LANGUAGE.
// The German locale is one scripts/install-deps.sh generates for the tests.
#include "saver/posix/LocaleCaptionWords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace dalvane::posix {
namespace {

EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    return found != variables.end() ? std::optional(found->second) : std::nullopt;
  };
}

TEST(LocaleCaptionWords, DaysAndTimesInTheLanguageAndFormatOfLcTime) {
  const core::CivilTime when{2023, 7, 14, 18, 32};
  const struct {
    std::map<std::string, std::string> environment;
    const char* written;
  } cases[] = {
      {{{"LC_TIME", "de_DE.UTF-8"}}, "14. Juli 2023 um 18:32"},
      {{{"LC_TIME", "en_US.UTF-8"}}, "July 14, 2023 at 6:32\u202FPM"},
      {{{"LC_TIME", "en_GB.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "14 July 2023 at 18:32"},
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}, "14 juillet 2023 \u00E0 18:32"},
      {{{"LANG", "de_DE.UTF-8"}}, "14. Juli 2023 um 18:32"},
      {{{"LC_TIME", ""}, {"LANG", "de_DE.UTF-8@euro"}}, "14. Juli 2023 um 18:32"},
      {{{"LC_TIME", "C"}}, "July 14, 2023 at 6:32\u202FPM"},
  };
  for (const auto& c : cases) {
    LocaleCaptionWords words(Environment(c.environment));
    EXPECT_EQ(words.DayAndTime(when), c.written) << testing::PrintToString(c.environment);
  }
  LocaleCaptionWords german(Environment({{"LC_TIME", "de_DE.UTF-8"}}));
  EXPECT_EQ(german.DayAndTime({1999, 12, 31, 23, 59}), "31. Dezember 1999 um 23:59") << "no time zone moves it";
  EXPECT_EQ(german.DayAndTime({2024, 2, 29, 0, 0}), "29. Februar 2024 um 00:00");
}

// The clock's time and date, as each locale writes them.
TEST(LocaleCaptionWords, TheClockInTheUsersFormat) {
  const core::CivilTime when{2023, 7, 14, 18, 32};
  LocaleCaptionWords german(Environment({{"LC_TIME", "de_DE.UTF-8"}}));
  EXPECT_EQ(german.Clock(when), (core::ClockText{"18:32", "Freitag, 14. Juli 2023"}));
  LocaleCaptionWords english(Environment({{"LC_TIME", "en_US.UTF-8"}}));
  const core::ClockText american = english.Clock(when);
  EXPECT_EQ(american.time.substr(0, 4), "6:32") << american.time;  // "6:32 PM", ICU's space may be a narrow one
  EXPECT_EQ(american.date, "Friday, July 14, 2023");
}

TEST(LocaleCaptionWords, IcuNamesOfPosixLocales) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de_DE"}, {"de_DE.UTF-8@euro", "de_DE"}, {"sr_RS@latin", "sr_RS"},
      {"pt_BR", "pt_BR"},       {"C", "en_US_POSIX"},          {"C.UTF-8", "en_US_POSIX"},
      {"POSIX", "en_US_POSIX"}, {"", "en_US_POSIX"},
  };
  for (const auto& [posix, icu] : cases) EXPECT_EQ(IcuLocaleName(posix), icu) << posix;
}

// Each case asks for another country: gettext keeps what it found by the
// message and the locale's name, not by LANGUAGE.
TEST(LocaleCaptionWords, CountriesInTheLanguageOfLcMessagesOrLanguage) {
  const locale_t generated = newlocale(LC_MESSAGES_MASK, "de_DE.UTF-8", nullptr);
  ASSERT_NE(generated, nullptr) << "the de_DE.UTF-8 locale is missing: scripts/install-deps.sh test generates it";
  freelocale(generated);
  unsetenv("LANGUAGE");
  LocaleCaptionWords german(Environment({{"LC_MESSAGES", "de_DE.UTF-8"}}));
  EXPECT_EQ(german.CountryName("US", "United States"), "Vereinigte Staaten");
  EXPECT_EQ(german.CountryName("BO", "Bolivia"), "Bolivien") << "by iso-codes' short name";
  EXPECT_EQ(german.CountryName("XK", "Kosovo"), "Kosovo") << "a code iso-codes does not know";
  LocaleCaptionWords byLang(Environment({{"LANG", "de_DE.UTF-8"}}));
  EXPECT_EQ(byLang.CountryName("CH", "Switzerland"), "Schweiz");
  LocaleCaptionWords plain(Environment({{"LC_ALL", "C.UTF-8"}}));
  EXPECT_EQ(plain.CountryName("DE", "Germany"), "Germany");
  EXPECT_EQ(plain.CountryName("CZ", "Czech Republic"), "Czech Republic") << "untranslated: the gazetteer's own name";
  // LANGUAGE wins over the locale wherever the locale is not plain C.
  setenv("LANGUAGE", "fr", 1);
  LocaleCaptionWords french(Environment({{"LC_ALL", "C.UTF-8"}}));
  EXPECT_EQ(french.CountryName("IT", "Italy"), "Italie");
  LocaleCaptionWords missing(Environment({{"LC_MESSAGES", "xx_YY.UTF-8"}}));
  EXPECT_EQ(missing.CountryName("ES", "Spain"), "Espagne") << "a locale not generated: C.UTF-8 and LANGUAGE";
  unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace dalvane::posix
