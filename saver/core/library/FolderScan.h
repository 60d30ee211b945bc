// Walking a picture folder tree: every picture file under it, found one by
// one so the show can start on the first while the walk goes on.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dalvane::core {

// What an entry of a folder is, links followed.
enum class EntryKind { File, Folder, Other };

struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
  bool link = false;  // a symbolic link (kind is what it leads to)
};

// The file system as the scan sees it; tests give it a tree in memory.
class FolderLister {
 public:
  virtual ~FolderLister() = default;
  // The entries of a folder; nothing when it cannot be read.
  virtual std::optional<std::vector<FolderEntry>> List(const std::filesystem::path& folder) = 0;
  // Where a folder reached through a link really is (its path without links),
  // so that a link back up the tree is seen for the loop it is.
  virtual std::optional<std::filesystem::path> RealPath(const std::filesystem::path& folder) = 0;
};

// The real file system.
class FileSystemLister final : public FolderLister {
 public:
  std::optional<std::vector<FolderEntry>> List(const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> RealPath(const std::filesystem::path& folder) override;
};

struct ScanOptions {
  bool recursive = true;
  // File name endings taken as pictures, lower case with the dot (".jpg").
  std::span<const std::string_view> extensions;
  // The walk stops after this many pictures, which bounds its memory.
  std::size_t maxPictures = 1'000'000;
};

// Called with each picture's path relative to the root, '/'-separated.
using PictureFound = std::function<void(std::string relativePath)>;

// Every folder walked, by its path without links.
using WalkedFolders = std::set<std::filesystem::path>;

// Hidden entries (a leading dot) are skipped, folders that cannot be read
// too, and a folder reached a second time (a link loop) is not walked again.
// Entries of a folder are visited in name order. Returns the number of
// pictures found; stops early, between entries, once `stop` is set.
std::size_t ScanFolder(const std::filesystem::path& root, const ScanOptions& options, FolderLister& lister,
                       const PictureFound& found, const std::atomic<bool>& stop);
// The same, where folders already walked by earlier walks (of the same
// tree) are not walked again; `walked` gains the folders of this one.
std::size_t ScanFolder(const std::filesystem::path& root, const ScanOptions& options, FolderLister& lister,
                       const PictureFound& found, const std::atomic<bool>& stop, WalkedFolders& walked);

// Names travel as UTF-8; this makes a path of one on every platform (a
// plain string would be read in the Windows code page).
std::filesystem::path PathFromUtf8(std::string_view utf8);

// Whether the name ends in one of the extensions, in any case.
bool HasPictureExtension(std::string_view name, std::span<const std::string_view> extensions);

}  // namespace dalvane::core
