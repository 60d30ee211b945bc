// The caption under a library picture: its file name, or the day and time
// it was taken.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/library/ExifTags.h"

namespace dalvane::core {

// "2023:07:14 18:32:05" as cameras write it becomes "2023-07-14 18:32";
// anything else gives nothing.
std::string FormatTakenAt(std::string_view exifDate);

// The file's modification time in the same form, local time; the platform
// supplies it (tests pass a fixed one).
using ModifiedDate = std::function<std::string(const std::filesystem::path&)>;
std::string FileModifiedDate(const std::filesystem::path& path);

// Date: the EXIF date taken, else the file's modification date.
std::string PhotoCaption(CaptionMode mode, const std::filesystem::path& path, const PhotoTags& tags,
                         const ModifiedDate& modified);

}  // namespace dalvane::core
