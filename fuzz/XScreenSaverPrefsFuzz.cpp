// Registering the saver in an arbitrary ~/.xscreensaver text: no crash, and
// a second registration changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/linux/XScreenSaverPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dalvane::setup;
  const std::string_view prefs(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSaver = "/usr/bin/dalvane";
  const std::string once = RegisterSaverInPrefs(prefs, kSaver);
  const std::string twice = RegisterSaverInPrefs(once, kSaver);
  if (twice != once) std::abort();
  return 0;
}
