// The two tags through libexif, which reads the whole EXIF structure with
// its own checks. Used wherever the platform has it.
#include <libexif/exif-data.h>

#include <cstring>
#include <memory>

#include "saver/core/library/ExifTags.h"

namespace dalvane::core {

PhotoTags ReadExifTags(std::span<const std::uint8_t> segment) {
  PhotoTags tags;
  if (segment.empty()) return tags;
  const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(exif_data_new(), exif_data_unref);
  if (!data) return tags;
  // libexif would otherwise fill in the EXIF standard's mandatory tags where missing, a
  // date taken among them: only what the camera wrote counts here.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), segment.data(), static_cast<unsigned>(segment.size()));
  const ExifByteOrder order = exif_data_get_byte_order(data.get());
  ExifEntry* orientation = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (orientation != nullptr && orientation->format == EXIF_FORMAT_SHORT && orientation->size >= 2) {
    const int value = exif_get_short(orientation->data, order);
    if (value >= 1 && value <= 8) tags.orientation = value;
  }
  ExifEntry* taken = exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
  if (taken != nullptr && taken->format == EXIF_FORMAT_ASCII && taken->data != nullptr) {
    const auto* text = reinterpret_cast<const char*>(taken->data);
    tags.takenAt.assign(text, strnlen(text, taken->size));
  }
  return tags;
}

}  // namespace dalvane::core
