// The walk over a real tree with symbolic links (POSIX: Windows links need
// privileges a test does not have).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "saver/core/library/FolderScan.h"

namespace dalvane::core {
namespace {

constexpr std::string_view kExtensions[] = {".jpg", ".jpeg", ".png"};

TEST(FolderScan, RealFileSystemFollowsLinksWithoutLooping) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "dalvane-library-scan";
  fs::remove_all(root);
  fs::create_directories(root / "sub" / ".hidden");
  fs::create_directories(root / "other");
  for (const char* name : {"sub/a.JPG", "sub/.hidden/h.jpg", "other/b.jpg", "c.txt"}) std::ofstream(root / name) << "x";
  fs::create_directory_symlink(root, root / "sub" / "loop");
  fs::create_directory_symlink(root / "other", root / "link");
  fs::create_symlink(root / "sub" / "a.JPG", root / "a-link.jpg");
  fs::create_symlink(root / "nowhere.jpg", root / "dangling.jpg");

  FileSystemLister lister;
  std::vector<std::string> found;
  const std::atomic<bool> stop{false};
  ScanFolder(root, ScanOptions{true, kExtensions}, lister, [&](std::string path) { found.push_back(path); }, stop);
  fs::remove_all(root);
  // "link" leads to "other", which is walked once, under whichever name comes first.
  EXPECT_EQ(found, (std::vector<std::string>{"a-link.jpg", "link/b.jpg", "sub/a.JPG"}));
}

}  // namespace
}  // namespace dalvane::core
