// Stand-ins for the system's caption words: dates written as ISO does,
// country names marked so a test sees which were asked for.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "saver/core/library/CaptionSystem.h"

namespace dalvane::core {

class IsoCaptionWords final : public CaptionWords {
 public:
  std::string DayAndTime(const CivilTime& when) override {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", when.year, when.month, when.day, when.hour,
                  when.minute);
    return text;
  }
  // "Deutschland" for Germany, as a German user's system would say; every
  // other country in English.
  std::string CountryName(std::string_view code, std::string_view english) override {
    return code == "DE" ? "Deutschland" : std::string(english);
  }
};

inline std::unique_ptr<CaptionWords> MakeIsoCaptionWords() { return std::make_unique<IsoCaptionWords>(); }

}  // namespace dalvane::core
