// libexif reading the same two tags by the same rules as the project's own
// reader: the oracle its differential fuzz target compares against.
#pragma once

#include <cstdint>
#include <span>

#include "saver/core/library/ExifTags.h"

namespace dalvane::fuzz {

core::PhotoTags ReadExifTagsWithLibexif(std::span<const std::uint8_t> segment);

}  // namespace dalvane::fuzz
