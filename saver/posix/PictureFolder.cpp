/*
 * Finds the picture folder from where the running executable lies: the build tree's pictures, then
 * those of its own install prefix, then core::DefaultImageDir(), which also serves when
 * /proc/self/exe cannot be resolved.
 */
#include "saver/posix/PictureFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "resources/Resources.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::posix {

namespace {
// Compares whole path components, so /a/build2 is not inside /a/build; a path equal to the folder
// counts as inside.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end();
}
}  // namespace

bool RunsFromBuildTree() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  if (self.empty()) return false;
  // The weak form accepts a build root that does not exist, as on a machine where the program was
  // only installed.
  const std::filesystem::path buildRoot = std::filesystem::weakly_canonical(DALVANE_BUILD_ROOT, error);
  return !buildRoot.empty() && IsInside(self, buildRoot);
}

std::string DefaultPictureFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  if (self.empty()) return std::string(core::DefaultImageDir());
  if (RunsFromBuildTree()) return std::string(resources::BuildPicturesFolder());
  // Installed as <prefix>/bin/dalvane: the pictures of that same prefix, so a
  // package built for /usr finds them wherever the build was configured.
  const std::filesystem::path besideUs = self.parent_path().parent_path() / "share" / "dalvane" / "pictures";
  if (std::filesystem::is_directory(besideUs, error)) return besideUs.string();
  return std::string(core::DefaultImageDir());
}

}  // namespace dalvane::posix
