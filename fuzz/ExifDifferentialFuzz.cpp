// The project's EXIF reader against libexif on the same bytes: both must
// find the same orientation, date and position wherever libexif read every
// entry the project's reader looks at, and neither may crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/ExifLibexifOracle.h"
#include "saver/core/library/ExifTags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is the TIFF structure; both readers get it behind the signature.
  std::vector<std::uint8_t> segment = {'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), data, data + size);
  const dalvane::core::PhotoTags ours = dalvane::core::ReadExifTags(segment);
  const dalvane::fuzz::LibexifView oracle = dalvane::fuzz::ReadExifTagsWithLibexif(segment);
  const bool orientationDiffers = oracle.orientationComparable && ours.orientation != oracle.tags.orientation;
  const bool dateDiffers = oracle.dateComparable && ours.takenAt != oracle.tags.takenAt;
  const bool positionDiffers = oracle.positionComparable && ours.position != oracle.tags.position;
  if (orientationDiffers || dateDiffers || positionDiffers) {
    const auto position = [](const std::optional<dalvane::core::GeoPosition>& at) {
      char text[64] = "none";
      if (at) std::snprintf(text, sizeof text, "%.9f, %.9f", at->latitude, at->longitude);
      return std::string(text);
    };
    std::fprintf(stderr, "readers disagree: ours %d \"%s\" %s, libexif %d \"%s\" %s\n", ours.orientation,
                 ours.takenAt.c_str(), position(ours.position).c_str(), oracle.tags.orientation,
                 oracle.tags.takenAt.c_str(), position(oracle.tags.position).c_str());
    std::abort();
  }
  return 0;
}
