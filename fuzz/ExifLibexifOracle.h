// libexif reading the same tags by the same rules as the project's own
// reader: the oracle its differential fuzz target compares against.
#pragma once

#include <cstdint>
#include <span>

#include "saver/core/library/ExifTags.h"

namespace dalvane::fuzz {

// libexif, by its own design, leaves entries unread that the project's
// reader looks at: it gives up the rest of a directory at a sub-directory
// pointer past the end of the data, loads the EXIF directory once, and keeps
// only the first entry of a tag, where the project's reader passes over a
// malformed entry for a later good one. A tag it found anyway is
// comparable, a missing one is not. And it follows an EXIF pointer whatever
// its type and count, which the project's reader refuses, and a second
// pointer where the first led to nothing, where the project's reader keeps
// to the first good one: with such pointers the date is not comparable.
// The GPS directory's pointer is followed the same way, and one found in
// the EXIF directory as well: with such pointers, a directory met twice
// (libexif may have taken either), or any of the four GPS tags missing
// where libexif left entries unread, the position is not comparable.
struct LibexifView {
  core::PhotoTags tags;
  bool orientationComparable = true;
  bool dateComparable = true;
  bool positionComparable = true;
};

LibexifView ReadExifTagsWithLibexif(std::span<const std::uint8_t> segment);

}  // namespace dalvane::fuzz
