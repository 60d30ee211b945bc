// libexif reading the same two tags by the same rules as the project's own
// reader: the oracle its differential fuzz target compares against.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "saver/core/library/ExifTags.h"

namespace dalvane::fuzz {

// Nothing where libexif, by its own design, did not read every directory
// entry the project's reader looks at, so the two cannot be compared:
// libexif gives up the rest of a directory at a sub-directory pointer past
// the end of the data, follows a pointer whatever its type, and loads the
// EXIF directory once only, where the project's reader passes over one
// malformed entry for a later good one.
std::optional<core::PhotoTags> ReadExifTagsWithLibexif(std::span<const std::uint8_t> segment);

}  // namespace dalvane::fuzz
