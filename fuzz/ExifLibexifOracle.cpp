// libexif parses the whole EXIF structure with checks of its own; the rules
// applied to what it finds are the project reader's: an orientation is one
// SHORT from 1 to 8, a date is ASCII, and an entry that breaks them is passed
// over for a later one of the same tag.
#include "fuzz/ExifLibexifOracle.h"

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string_view>

namespace dalvane::fuzz {
namespace {

template <class Accept>
ExifEntry* FirstGood(ExifContent* content, ExifTag tag, Accept accept) {
  for (unsigned i = 0; i < content->count; ++i) {
    ExifEntry* entry = content->entries[i];
    if (entry->tag == tag && accept(*entry)) return entry;
  }
  return nullptr;
}

// libexif's messages for the places where it leaves entries unread.
constexpr std::string_view kUnreadSigns[] = {"Tag data past end of buffer", "Attempt to load IFD",
                                             "Recursive entry", "An attempt has been made to add the tag"};

void NoteUnread(ExifLog*, ExifLogCode, const char*, const char* format, va_list, void* unread) {
  for (const std::string_view sign : kUnreadSigns) {
    if (std::string_view(format).starts_with(sign)) *static_cast<bool*>(unread) = true;
  }
}

// libexif follows an EXIF pointer of any type and count, and a second one
// while the first gave an empty directory, and keeps no pointer entry:
// whether the first directory has a malformed pointer (not one LONG) or
// more than one is looked up here, with libexif's own byte-order readers.
bool HasMalformedExifPointer(std::span<const std::uint8_t> tiff, ExifByteOrder order) {
  if (tiff.size() < 8) return false;
  const ExifLong first = exif_get_long(tiff.data() + 4, order);
  if (first > tiff.size() || tiff.size() - first < 2) return false;
  const unsigned count = exif_get_short(tiff.data() + first, order);
  int pointers = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = first + 2 + std::size_t{i} * 12;
    if (entry + 12 > tiff.size()) break;
    const bool pointer = exif_get_short(tiff.data() + entry, order) == EXIF_TAG_EXIF_IFD_POINTER;
    const bool oneLong = exif_get_short(tiff.data() + entry + 2, order) == EXIF_FORMAT_LONG &&
                         exif_get_long(tiff.data() + entry + 4, order) == 1;
    if (pointer && (!oneLong || ++pointers > 1)) return true;
  }
  return false;
}

}  // namespace

LibexifView ReadExifTagsWithLibexif(std::span<const std::uint8_t> segment) {
  LibexifView view;
  core::PhotoTags& tags = view.tags;
  if (segment.empty()) return view;
  const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(exif_data_new(), exif_data_unref);
  const std::unique_ptr<ExifLog, decltype(&exif_log_unref)> log(exif_log_new(), exif_log_unref);
  if (!data || !log) return view;
  bool partial = false;
  exif_log_set_func(log.get(), NoteUnread, &partial);
  exif_data_log(data.get(), log.get());
  // libexif would otherwise fill in the EXIF standard's mandatory tags where
  // missing, a date taken among them: only what the camera wrote counts.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), segment.data(), static_cast<unsigned>(segment.size()));
  const ExifByteOrder order = exif_data_get_byte_order(data.get());
  const auto orientation = FirstGood(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION, [&](const ExifEntry& entry) {
    if (entry.format != EXIF_FORMAT_SHORT || entry.components != 1 || entry.size < 2) return false;
    const int value = exif_get_short(entry.data, order);
    return value >= 1 && value <= 8;
  });
  view.orientationComparable = orientation != nullptr || !partial;
  if (orientation != nullptr) tags.orientation = exif_get_short(orientation->data, order);
  const auto taken = FirstGood(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL, [](const ExifEntry& entry) {
    return entry.format == EXIF_FORMAT_ASCII && entry.data != nullptr;
  });
  view.dateComparable = (taken != nullptr || !partial) &&
                        !(segment.size() > 6 && HasMalformedExifPointer(segment.subspan(6), order));
  if (taken != nullptr) {
    const auto* text = reinterpret_cast<const char*>(taken->data);
    tags.takenAt.assign(text, strnlen(text, taken->size));
  }
  return view;
}

}  // namespace dalvane::fuzz
