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

// The EXIF pointers of the first directory, read with libexif's own
// byte-order readers: libexif follows one of any type and count, a second
// one while the first gave an empty directory, and one in the thumbnail's
// directory (the second), and keeps no pointer entry. The project's reader
// follows only the first directory's one LONG.
struct ExifPointers {
  int wellFormed = 0;  // one LONG
  int malformed = 0;
};

ExifPointers FirstDirectoryPointers(std::span<const std::uint8_t> tiff, ExifByteOrder order) {
  ExifPointers pointers;
  if (tiff.size() < 8) return pointers;
  const ExifLong first = exif_get_long(tiff.data() + 4, order);
  if (first > tiff.size() || tiff.size() - first < 2) return pointers;
  const unsigned count = exif_get_short(tiff.data() + first, order);
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = first + 2 + std::size_t{i} * 12;
    if (entry + 12 > tiff.size()) break;
    if (exif_get_short(tiff.data() + entry, order) != EXIF_TAG_EXIF_IFD_POINTER) continue;
    const bool oneLong = exif_get_short(tiff.data() + entry + 2, order) == EXIF_FORMAT_LONG &&
                         exif_get_long(tiff.data() + entry + 4, order) == 1;
    ++(oneLong ? pointers.wellFormed : pointers.malformed);
  }
  return pointers;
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
  // A date libexif found with no pointer of the first directory to lead
  // there came through the thumbnail's directory.
  const ExifPointers pointers =
      segment.size() > 6 ? FirstDirectoryPointers(segment.subspan(6), order) : ExifPointers{};
  const bool onePointer = pointers.malformed == 0 && pointers.wellFormed <= 1;
  const bool reachedFromTheFirst = taken == nullptr || pointers.wellFormed == 1;
  view.dateComparable = (taken != nullptr || !partial) && onePointer && reachedFromTheFirst;
  if (taken != nullptr) {
    const auto* text = reinterpret_cast<const char*>(taken->data);
    tags.takenAt.assign(text, strnlen(text, taken->size));
  }
  return view;
}

}  // namespace dalvane::fuzz
