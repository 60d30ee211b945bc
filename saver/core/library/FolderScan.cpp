/*
 * Goes depth first: each folder's entries are sorted and a subfolder is walked at its place among
 * them, so its pictures are reported before later names beside it. The count, the stop flag and
 * the set of walked folders are shared by the whole recursion, so a limit or stop met deep down
 * ends each level above too. Folders are listed by the path they were reached by; their link-free
 * paths serve only to tell whether one was walked already.
 */
#include "saver/core/library/FolderScan.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "common/FolderList.h"

namespace dalvane::core {
namespace {

struct Walk {
  const ScanOptions& options;
  FolderLister& lister;
  const PictureFound& found;
  const std::atomic<bool>& stop;
  WalkedFolders& walked;
  std::size_t count = 0;

  // With a limit of 0 this holds from the start, so no picture is reported.
  bool Done() const { return count >= options.maxPictures || stop.load(std::memory_order_relaxed); }

  // folder: where to list; real: the same folder's path without links;
  // relative: its path under the root ("" for the root).
  void Folder(const std::filesystem::path& folder, const std::filesystem::path& real, const std::string& relative) {
    // Marked before its entries are visited, so a link inside that leads back here ends at once. A
    // folder that then fails to list stays marked.
    if (!walked.insert(real).second) return;
    std::optional<std::vector<FolderEntry>> entries = lister.List(folder);
    if (!entries) return;
    // Names compare byte by byte: "B.jpg" comes before "a.jpg".
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& entry : *entries) {
      if (Done()) return;
      if (entry.name.empty() || entry.name.front() == '.') continue;
      if (entry.kind == EntryKind::File && HasPictureExtension(entry.name, options.extensions)) {
        ++count;
        found(relative.empty() ? entry.name : relative + '/' + entry.name);
      } else if (entry.kind == EntryKind::Folder && options.recursive) {
        const std::string path = relative.empty() ? entry.name : relative + '/' + entry.name;
        Subfolder(folder / PathFromUtf8(entry.name), real, entry, path);
      }
    }
  }

  void Subfolder(const std::filesystem::path& folder, const std::filesystem::path& parentReal,
                 const FolderEntry& entry, const std::string& relative) {
    // Only a link can lead somewhere already walked; a plain folder's real
    // path follows from its parent's without asking the file system.
    if (!entry.link) return Folder(folder, parentReal / PathFromUtf8(entry.name), relative);
    // The first way in wins: with a link "a" to its sibling "b", the pictures are reported as
    // "a/..." and "b" itself is then passed over. A link that cannot be resolved is skipped.
    if (std::optional<std::filesystem::path> real = lister.RealPath(folder)) Folder(folder, *real, relative);
  }
};

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool HasPictureExtension(std::string_view name, std::span<const std::string_view> extensions) {
  return std::any_of(extensions.begin(), extensions.end(), [&](std::string_view extension) {
    // Keeps the subtraction below from wrapping round, and a bare ".jpg" from counting as a
    // picture.
    if (name.size() <= extension.size()) return false;
    const std::string_view ending = name.substr(name.size() - extension.size());
    return std::equal(ending.begin(), ending.end(), extension.begin(), [](char a, char b) {
      // Only the name is lowered, so an extension given in upper case would not match.
      return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
  });
}

std::size_t ScanFolder(const std::filesystem::path& root, const ScanOptions& options, FolderLister& lister,
                       const PictureFound& found, const std::atomic<bool>& stop) {
  WalkedFolders walked;
  return ScanFolder(root, options, lister, found, stop, walked);
}

std::size_t ScanFolder(const std::filesystem::path& root, const ScanOptions& options, FolderLister& lister,
                       const PictureFound& found, const std::atomic<bool>& stop, WalkedFolders& walked) {
  Walk walk{options, lister, found, stop, walked, 0};
  std::optional<std::filesystem::path> real = lister.RealPath(root);
  // A root that cannot be resolved gives 0, just as an empty folder does.
  if (real) walk.Folder(root, *real, "");
  return walk.count;
}

std::optional<std::vector<FolderEntry>> FileSystemLister::List(const std::filesystem::path& folder) {
  std::vector<FolderEntry> entries;
  const bool listed = common::ListFolder(folder, [&](std::string_view name, common::ListedKind kind, bool link) {
    constexpr EntryKind kKinds[] = {EntryKind::File, EntryKind::Folder, EntryKind::Other};
    // The array is indexed by ListedKind's number, so its order must follow that enum's.
    entries.push_back(FolderEntry{std::string(name), kKinds[static_cast<int>(kind)], link});
  });
  if (!listed) return std::nullopt;
  return entries;
}

std::optional<std::filesystem::path> FileSystemLister::RealPath(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(folder, error);
  if (error) return std::nullopt;
  return real;
}

}  // namespace dalvane::core
