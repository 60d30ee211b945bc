// The library's pictures from a folder tree: walked with FolderScan's rules,
// each folder watched before it is listed, the system's changes turned into
// the library's (hidden names, names that are no picture's and folders
// beyond a flat library passed over), and the tree looked over again where
// the system lost changes, gave no more watches, or the library folder
// itself went or came back (deleted and made again, replaced, re-mounted).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "saver/core/library/FolderScan.h"
#include "saver/core/library/FolderWatch.h"
#include "saver/core/library/PhotoCaption.h"
#include "saver/core/library/PhotoSource.h"

namespace dalvane::core {

struct FolderSourceSetup {
  std::string folder;
  bool recursive = true;
  // File name endings taken as pictures (OtherFormats' LibraryExtensions).
  std::span<const std::string_view> extensions;
  std::shared_ptr<FolderLister> lister = std::make_shared<FileSystemLister>();
  // Follows the folder while the show runs; none: it is read once.
  std::shared_ptr<FolderWatcher> watcher = nullptr;
  // Where the system gives no more watches, the tree is looked over again
  // at most this often, and for at most a fifth of the time: each look is a
  // walk of its own, long for a large tree on a slow disk.
  std::chrono::milliseconds rescanPause = std::chrono::seconds(30);
  // How often the library folder itself is looked at: a folder made anew in
  // its place, or a disk mounted on it, sends no change.
  std::chrono::milliseconds rootLookPause = std::chrono::seconds(2);
  ModifiedTime modified = FileModifiedTime;
};

class FolderSource final : public PhotoSource {
 public:
  explicit FolderSource(FolderSourceSetup setup);

  void List(PhotoChanges& changes, const std::atomic<bool>& stop) override;
  void Follow(PhotoChanges& changes, const std::atomic<bool>& stop) override;
  void Interrupt() override;
  PhotoBytes Read(std::string_view key) override;
  std::optional<CivilTime> Modified(std::string_view key) override;

 private:
  // Walks `folder` (the root, or a folder in it whose key is `prefix`),
  // watching each folder before it is listed when following.
  void Walk(const std::filesystem::path& folder, const std::string& prefix, const PictureFound& found,
            const std::function<void()>& beforeListing, const std::atomic<bool>& stop);
  // True when the tree must be looked over again.
  bool Apply(const FolderChange& change, PhotoChanges& changes, const std::atomic<bool>& stop);
  void AddedFolder(const std::string& key, const std::filesystem::path& path, PhotoChanges& changes,
                   const std::atomic<bool>& stop);
  // Walks and watches the whole tree again; the library's order is made to match it.
  void Relist(PhotoChanges& changes, const std::atomic<bool>& stop);
  // Folders walked under `folder` (its real path) are walked anew when next met.
  void ForgetWalked(const std::filesystem::path& folder);
  std::optional<std::string> KeyOf(const std::filesystem::path& path) const;
  bool IsPicture(std::string_view key) const;
  std::filesystem::path PathOf(std::string_view key) const;

  const FolderSourceSetup m_setup;
  const std::filesystem::path m_root;
  // The scanner thread's own.
  WalkedFolders m_walked;
  bool m_watchRefused = false;
  std::optional<std::string> m_rootIdentity;
};

}  // namespace dalvane::core
