// The project's EXIF reader against libexif on the same bytes: both must
// find the same orientation and date wherever libexif read every entry the
// project's reader looks at, and neither may crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
  if (orientationDiffers || dateDiffers) {
    std::fprintf(stderr, "readers disagree: ours %d \"%s\", libexif %d \"%s\"\n", ours.orientation,
                 ours.takenAt.c_str(), oracle.tags.orientation, oracle.tags.takenAt.c_str());
    std::abort();
  }
  return 0;
}
