// libexif parses the whole EXIF structure with checks of its own; the rules
// applied to what it finds are the project reader's: an orientation is one
// SHORT from 1 to 8, a date is ASCII, a GPS coordinate three RATIONALs with
// denominators, minutes and seconds below 60 and no more than 90 or 180
// degrees, its reference one ASCII letter of its two; an entry that breaks
// them is passed over for a later one of the same tag.
#include "fuzz/ExifLibexifOracle.h"

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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

// Where a directory was met twice, which of the two libexif loaded depends
// on the order it walked them in: for the GPS directory, one the project's
// reader never follows (in the EXIF directory) may be the one it took.
constexpr std::string_view kReloadSigns[] = {"Attempt to load IFD", "Recursive entry"};

struct Unread {
  bool any = false;
  bool directoryMetTwice = false;
};

void NoteUnread(ExifLog*, ExifLogCode, const char*, const char* format, va_list, void* context) {
  auto& unread = *static_cast<Unread*>(context);
  for (const std::string_view sign : kUnreadSigns) {
    if (std::string_view(format).starts_with(sign)) unread.any = true;
  }
  for (const std::string_view sign : kReloadSigns) {
    if (std::string_view(format).starts_with(sign)) unread.directoryMetTwice = true;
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
  std::vector<std::size_t> targets;  // where each leads, well formed or not
};

// The pointers of `tag` in the directory at `directory`.
ExifPointers PointersIn(std::span<const std::uint8_t> tiff, ExifByteOrder order, std::optional<std::size_t> directory,
                        ExifTag pointer) {
  ExifPointers pointers;
  if (!directory || *directory > tiff.size() || tiff.size() - *directory < 2) return pointers;
  const unsigned count = exif_get_short(tiff.data() + *directory, order);
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = *directory + 2 + std::size_t{i} * 12;
    if (entry + 12 > tiff.size()) break;
    if (exif_get_short(tiff.data() + entry, order) != pointer) continue;
    const bool oneLong = exif_get_short(tiff.data() + entry + 2, order) == EXIF_FORMAT_LONG &&
                         exif_get_long(tiff.data() + entry + 4, order) == 1;
    ++(oneLong ? pointers.wellFormed : pointers.malformed);
    pointers.targets.push_back(exif_get_long(tiff.data() + entry + 8, order));
  }
  return pointers;
}

std::optional<std::size_t> FirstDirectory(std::span<const std::uint8_t> tiff, ExifByteOrder order) {
  if (tiff.size() < 8) return std::nullopt;
  return exif_get_long(tiff.data() + 4, order);
}

ExifPointers FirstDirectoryPointers(std::span<const std::uint8_t> tiff, ExifByteOrder order, ExifTag pointer) {
  return PointersIn(tiff, order, FirstDirectory(tiff, order), pointer);
}

// The second directory (the thumbnail's), which the first one's last four
// bytes point to.
std::optional<std::size_t> SecondDirectory(std::span<const std::uint8_t> tiff, ExifByteOrder order) {
  const std::optional<std::size_t> first = FirstDirectory(tiff, order);
  if (!first || *first > tiff.size() || tiff.size() - *first < 2) return std::nullopt;
  const std::size_t next = *first + 2 + std::size_t{exif_get_short(tiff.data() + *first, order)} * 12;
  if (next > tiff.size() || tiff.size() - next < 4) return std::nullopt;
  return exif_get_long(tiff.data() + next, order);
}

// Pointers to the EXIF or GPS directory where the project's reader never
// looks for one: in the thumbnail's directory, and in the directories the
// first directory's pointers lead to. libexif follows them wherever they
// are, and where the directory the first one led to was empty it loads
// the directory from there.
int StrayPointers(std::span<const std::uint8_t> tiff, ExifByteOrder order, ExifTag pointer) {
  std::vector<std::optional<std::size_t>> elsewhere = {SecondDirectory(tiff, order)};
  for (const ExifTag leading : {EXIF_TAG_EXIF_IFD_POINTER, EXIF_TAG_GPS_INFO_IFD_POINTER}) {
    for (const std::size_t target : FirstDirectoryPointers(tiff, order, leading).targets) elsewhere.push_back(target);
  }
  int stray = 0;
  for (const std::optional<std::size_t>& directory : elsewhere) {
    const ExifPointers found = PointersIn(tiff, order, directory, pointer);
    stray += found.wellFormed + found.malformed;
  }
  return stray;
}

// One coordinate by the project reader's rules; nothing when either entry
// is missing or breaks them.
std::optional<double> Coordinate(ExifContent* gps, ExifByteOrder order, ExifTag referenceTag, ExifTag valueTag,
                                 char positive, char negative, double limit, bool& found) {
  const ExifEntry* reference = FirstGood(gps, referenceTag, [&](const ExifEntry& entry) {
    if (entry.format != EXIF_FORMAT_ASCII || entry.data == nullptr || entry.size == 0) return false;
    const auto* text = reinterpret_cast<const char*>(entry.data);
    return strnlen(text, entry.size) == 1 && (text[0] == positive || text[0] == negative);
  });
  const auto degrees = [&](const ExifEntry& entry) -> std::optional<double> {
    if (entry.format != EXIF_FORMAT_RATIONAL || entry.components != 3 || entry.size < 24) return std::nullopt;
    double parts[3];
    for (int i = 0; i < 3; ++i) {
      const ExifRational part = exif_get_rational(entry.data + 8 * i, order);
      if (part.denominator == 0) return std::nullopt;
      parts[i] = static_cast<double>(part.numerator) / part.denominator;
    }
    if (parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
    const double value = parts[0] + parts[1] / 60 + parts[2] / 3600;
    return value > limit ? std::nullopt : std::optional(value);
  };
  const ExifEntry* value = FirstGood(gps, valueTag, [&](const ExifEntry& entry) { return degrees(entry).has_value(); });
  found = found && reference != nullptr && value != nullptr;
  if (reference == nullptr || value == nullptr) return std::nullopt;
  const double magnitude = *degrees(*value);
  return reinterpret_cast<const char*>(reference->data)[0] == positive ? magnitude : -magnitude;
}

}  // namespace

LibexifView ReadExifTagsWithLibexif(std::span<const std::uint8_t> segment) {
  LibexifView view;
  core::PhotoTags& tags = view.tags;
  if (segment.empty()) return view;
  const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(exif_data_new(), exif_data_unref);
  const std::unique_ptr<ExifLog, decltype(&exif_log_unref)> log(exif_log_new(), exif_log_unref);
  if (!data || !log) return view;
  Unread unread;
  exif_log_set_func(log.get(), NoteUnread, &unread);
  exif_data_log(data.get(), log.get());
  // libexif would otherwise fill in the EXIF standard's mandatory tags where
  // missing, a date taken among them: only what the camera wrote counts.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), segment.data(), static_cast<unsigned>(segment.size()));
  const bool partial = unread.any;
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
  const ExifPointers pointers = segment.size() > 6
                                    ? FirstDirectoryPointers(segment.subspan(6), order, EXIF_TAG_EXIF_IFD_POINTER)
                                    : ExifPointers{};
  const bool onePointer = pointers.malformed == 0 && pointers.wellFormed <= 1;
  const bool reachedFromTheFirst = taken == nullptr || pointers.wellFormed == 1;
  const std::span<const std::uint8_t> tiff = segment.size() > 6 ? segment.subspan(6) : std::span<const std::uint8_t>();
  view.dateComparable = (taken != nullptr || !partial) && onePointer && reachedFromTheFirst &&
                        StrayPointers(tiff, order, EXIF_TAG_EXIF_IFD_POINTER) == 0;
  if (taken != nullptr) {
    const auto* text = reinterpret_cast<const char*>(taken->data);
    tags.takenAt.assign(text, strnlen(text, taken->size));
  }
  bool found = true;
  ExifContent* gps = data->ifd[EXIF_IFD_GPS];
  const std::optional<double> latitude = Coordinate(gps, order, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF),
                                                    static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE), 'N', 'S', 90, found);
  const std::optional<double> longitude = Coordinate(gps, order, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF),
                                                     static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE), 'E', 'W', 180, found);
  if (latitude && longitude) tags.position = core::GeoPosition{*latitude, *longitude};
  const ExifPointers gpsPointers = segment.size() > 6
                                       ? FirstDirectoryPointers(segment.subspan(6), order, EXIF_TAG_GPS_INFO_IFD_POINTER)
                                       : ExifPointers{};
  const bool oneGpsPointer = gpsPointers.malformed == 0 && gpsPointers.wellFormed <= 1;
  const bool gpsFromTheFirst = gps->count == 0 || gpsPointers.wellFormed == 1;
  view.positionComparable =
      (found || !partial) && !unread.directoryMetTwice && oneGpsPointer && gpsFromTheFirst &&
      StrayPointers(tiff, order, EXIF_TAG_GPS_INFO_IFD_POINTER) == 0;
  return view;
}

}  // namespace dalvane::fuzz
