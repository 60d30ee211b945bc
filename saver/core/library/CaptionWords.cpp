// What a platform without words of its own for the clock writes.
#include <cstdio>

#include "saver/core/library/CaptionSystem.h"

namespace dalvane::core {

ClockText CaptionWords::Clock(const CivilTime& now) {
  char time[8], date[16];
  std::snprintf(time, sizeof time, "%02d:%02d", now.hour, now.minute);
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year, now.month, now.day);
  return {time, date};
}

}  // namespace dalvane::core
