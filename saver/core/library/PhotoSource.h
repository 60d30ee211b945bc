// Where the library's pictures come from: a source lists them by key, reads
// a picture's bytes, says when one last changed, and follows what changes
// while the show runs. The library knows pictures only by their keys (a
// '/'-separated UTF-8 path under the source, "2024/beach.jpg"); folders,
// paths and the system's watches stay inside the source. Today's one source
// is a folder tree (FolderSource.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "saver/core/library/CaptionSystem.h"

namespace dalvane::core {

// What a source tells the library, on the thread that runs List and Follow.
class PhotoChanges {
 public:
  virtual ~PhotoChanges() = default;
  // Pictures found: by the first listing (`asNew` false), or since (true),
  // which join the round early. A key the library knows already has been
  // written again. `keys` is left empty.
  virtual void Found(std::vector<std::string>& keys, bool asNew) = 0;
  // A picture gone, or a folder and every picture under it ("2024").
  virtual void Removed(std::string_view keyOrFolder) = 0;
  // A picture, or a folder and everything under it, moved within the
  // source: it keeps its place in the round.
  virtual void Renamed(std::string_view from, std::string_view to, bool folder) = 0;
  // A whole new listing, after the source lost track of its changes: these
  // are all the pictures there are now. `keys` is left empty.
  virtual void Relisted(std::vector<std::string>& keys) = 0;
  // Whether the library is waiting for pictures right now: a listing hands
  // each one over at once rather than in batches.
  virtual bool Waiting() const = 0;
};

struct PhotoBytes {
  enum class Status { Read, Missing, Failed };
  Status status = Status::Failed;
  std::vector<std::uint8_t> bytes;  // empty unless Read
};

class PhotoSource {
 public:
  virtual ~PhotoSource() = default;
  // Lists every picture, handing them to `changes` as they are found, and
  // (where the source follows changes) starts following. Returns when done
  // or soon after `stop` is set.
  virtual void List(PhotoChanges& changes, const std::atomic<bool>& stop) = 0;
  // After List: tells `changes` what changes until `stop` is set and
  // Interrupt is called. A source that cannot follow returns at once.
  virtual void Follow(PhotoChanges& changes, const std::atomic<bool>& stop) = 0;
  // Ends a Follow (or a wait in it) under way on another thread.
  virtual void Interrupt() = 0;
  // A picture's bytes. May block on a slow disk; called off the GUI thread.
  virtual PhotoBytes Read(std::string_view key) = 0;
  // When the picture last changed, local time; nothing when unknown.
  virtual std::optional<CivilTime> Modified(std::string_view key) = 0;
};

}  // namespace dalvane::core
