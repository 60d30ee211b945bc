// How long the session stays idle before the resident idle start begins the
// show: [Idle] Minutes in the settings file, and on the Linux dialog.
#pragma once

#include <string_view>

#include "saver/core/settings/IniFile.h"

namespace dalvane::core {

inline constexpr std::string_view kIdleSection = "Idle";
inline constexpr std::string_view kIdleMinutesKey = "Minutes";
inline constexpr int kIdleMinutesMin = 1, kIdleMinutesMax = 120, kIdleMinutesDefault = 10;

// Read as every number of the file is: a missing or unreadable value is the
// default, one out of range is brought to the nearest end.
int ReadIdleMinutes(const IniFile& ini);

}  // namespace dalvane::core
