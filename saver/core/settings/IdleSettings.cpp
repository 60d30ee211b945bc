/*
 * Clamps the stored idle minutes: 0 becomes 1, 500 becomes 120, and unreadable text gives 10.
 */
#include "saver/core/settings/IdleSettings.h"

#include <algorithm>

namespace dalvane::core {

int ReadIdleMinutes(const IniFile& ini) {
  return std::clamp<int>(ini.ReadInteger(kIdleSection, kIdleMinutesKey, kIdleMinutesDefault), kIdleMinutesMin,
                         kIdleMinutesMax);
}

}  // namespace dalvane::core
