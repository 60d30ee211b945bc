// Watching the library's folders while the show runs, so pictures copied in
// join the round, and removed or renamed ones are followed. The platform
// provides it (inotify on Linux, ReadDirectoryChangesW on Windows); tests
// give it changes of their own.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dalvane::core {

struct FolderChange {
  enum class Kind {
    Added,    // a file written and closed, or moved in; a folder made or moved in
    Removed,  // deleted or moved out; for a folder, everything in it too
    Renamed,  // moved within the watched folders: `path` is now `newPath`
    Lost,     // the system dropped changes (its queue overflowed): look again
    Gone,     // the watched folder `path` itself was deleted, moved away or unmounted
  };
  Kind kind = Kind::Lost;
  std::filesystem::path path;     // as the folders were given to Watch
  std::filesystem::path newPath;  // Renamed
  bool folder = false;            // Added, Renamed: the entry is a folder
};

class FolderWatcher {
 public:
  virtual ~FolderWatcher() = default;
  // Starts watching one folder, not the folders in it (each is given on its
  // own, before it is listed, so nothing added meanwhile is missed); a
  // folder watched already stays watched. False when the system's limit of
  // watches, or the share of them the library may take, is reached: the
  // library then looks over the whole tree again now and then instead. A
  // folder reported Removed or Gone is no longer watched, nor anything under it.
  virtual bool Watch(const std::filesystem::path& folder) = 0;
  // The changes since the last call, waiting up to `limit` for one. Empty
  // when the time is up or Interrupt was called.
  virtual std::vector<FolderChange> Wait(std::chrono::milliseconds limit) = 0;
  // Ends a Wait under way on another thread at once (the show is ending).
  virtual void Interrupt() = 0;
  // What the system knows the folder by (its device and file number): it
  // changes when the folder is made anew or a disk is mounted on it, which
  // no watch reports. Nothing when the folder is not there.
  virtual std::optional<std::string> Identity(const std::filesystem::path& folder) = 0;
};

}  // namespace dalvane::core
