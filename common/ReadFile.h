// Reading a whole file safely: opened once, checked on the open descriptor
// (a regular file within the caller's size bounds), read from that same
// descriptor. A name swapped for a pipe or a device between a check and the
// read can therefore never block or mislead the reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "common/FileKind.h"

namespace dalvane::common {

// Accepted file sizes in bytes, both ends inclusive.
struct SizeBounds {
  std::uint64_t min = 0;
  std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
};

enum class ReadStatus {
  Read,
  Missing,      // nothing at the path
  Folder,       // a folder at the path
  NotRegular,   // a pipe, socket or device: never read
  OutOfBounds,  // a regular file, but too small or too large (also when it changed size while read)
  Failed,       // no permission, or the system failed the read
};

struct FileBytes {
  ReadStatus status = ReadStatus::Failed;
  std::vector<std::uint8_t> bytes;  // empty unless Read

  explicit operator bool() const { return status == ReadStatus::Read; }
};

// Program state (see FileKind) is read without following a link, from a
// folder and a file of the user's own; anything else is Failed, a link
// NotRegular.
FileBytes ReadWholeFile(const std::filesystem::path& path, SizeBounds bounds = {},
                        FileKind kind = FileKind::UserFile);

}  // namespace dalvane::common
