// The ~/.xscreensaver reader both programs use, on any text: no crash, a
// resource added last is the one read back whatever came before it, and the
// daemon's picture folder is either absent or names a folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/XResourceText.h"
#include "saver/core/settings/DaemonPreferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> folder = dalvane::core::DaemonPictureFolder(text, "/home/me");
  if (folder && folder->empty()) std::abort();
  // An empty line ends whatever resource the text leaves open.
  const std::string extended = text + "\n\nfuzzProbe:\t 7 \n";
  if (dalvane::common::ResourceValue(extended, "fuzzProbe") != "7") std::abort();
  return 0;
}
