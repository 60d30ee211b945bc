// No libexif in the Windows build: the small reader serves.
#include "saver/core/library/ExifTags.h"

namespace dalvane::core {

PhotoTags ReadExifTags(std::span<const std::uint8_t> segment) { return ReadExifTagsPortable(segment); }

}  // namespace dalvane::core
