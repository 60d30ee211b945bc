// Loading one list picture for the show: the three outcomes it needs.
#pragma once

#include <cstdint>
#include <filesystem>

#include "saver/core/pictures/Image.h"
#include "saver/core/pictures/JpegDecode.h"

namespace dalvane::core {

// A picture file is accepted only within these sizes, both inclusive.
inline constexpr std::uintmax_t kMinPictureBytes = 40000;
inline constexpr std::uintmax_t kMaxPictureBytes = 200000;

enum class PictureStatus {
  Loaded,
  NotFound,  // nothing but a folder, or nothing at all, at the path
  Damaged,   // wrong size, unreadable, or not a decodable JPEG
};

struct PictureLoad {
  PictureStatus status = PictureStatus::NotFound;
  Image image;  // empty unless Loaded
};

// A file that fails the size test is not read at all: its decoded picture
// would never be shown, and reading an oversized file is wasted work.
PictureLoad LoadPicture(const std::filesystem::path& path, DecodeTarget target = {});

}  // namespace dalvane::core
