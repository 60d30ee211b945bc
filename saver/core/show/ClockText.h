// The clock's words: the time of day and, smaller, the date, as the user's
// settings write them.
#pragma once

#include <string>

namespace dalvane::core {

struct ClockText {
  std::string time;
  std::string date;
  friend bool operator==(const ClockText&, const ClockText&) = default;
};

}  // namespace dalvane::core
