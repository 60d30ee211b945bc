// The read loop of ReadWholeFile, once for both platforms: a descriptor or
// handle is read to its end in chunks, but never more than one byte past
// the upper bound, so a file that grows while it is read is caught without
// reading all of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/ReadFile.h"

namespace dalvane::common {

constexpr bool WithinBounds(std::uint64_t size, SizeBounds bounds) { return size >= bounds.min && size <= bounds.max; }

// readSome(buffer, count) reads up to count bytes into buffer and returns how
// many it read (0 at the end), or nothing when the system failed the read.
template <typename ReadSome>
ReadStatus ReadToBound(SizeBounds bounds, std::vector<std::uint8_t>& bytes, ReadSome readSome) {
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    const std::size_t used = bytes.size();
    if (used > bounds.max) return ReadStatus::OutOfBounds;
    const std::uint64_t left = bounds.max - used;
    const std::size_t ask = left >= kChunk ? kChunk : static_cast<std::size_t>(left) + 1;
    bytes.resize(used + ask);
    const std::optional<std::size_t> got = readSome(bytes.data() + used, ask);
    if (!got) return ReadStatus::Failed;
    bytes.resize(used + *got);
    if (*got == 0) break;
  }
  return WithinBounds(bytes.size(), bounds) ? ReadStatus::Read : ReadStatus::OutOfBounds;
}

}  // namespace dalvane::common
