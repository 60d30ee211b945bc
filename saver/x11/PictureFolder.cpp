/*
 * Chooses the default picture folder by where the running program lies: under the build root it is
 * the build's own, elsewhere the core's default.
 */
#include "saver/x11/PictureFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "resources/Resources.h"
#include "saver/core/Settings.h"

namespace dalvane::x11 {

std::string DefaultPictureFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  const std::filesystem::path buildRoot = std::filesystem::weakly_canonical(DALVANE_BUILD_ROOT, error);
  // A path that could not be resolved is empty, and the core's default is used.
  if (!self.empty() && !buildRoot.empty()) {
    // Compares whole path components, so /a/build does not match /a/build2/app. Reaching the
    // root's end means the program lies beneath it.
    const auto [rootEnd, selfAt] = std::mismatch(buildRoot.begin(), buildRoot.end(), self.begin(), self.end());
    if (rootEnd == buildRoot.end()) return std::string(resources::BuildPicturesFolder());
  }
  return std::string(core::DefaultImageDir());
}

}  // namespace dalvane::x11
