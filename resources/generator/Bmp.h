// Windows bitmap files for the Windows resource script.
#pragma once

#include <filesystem>

#include "SmallImages.h"

namespace dalvane::resources {

// 8 bits a pixel with the picture's palette.
void WriteBmp(const std::filesystem::path& path, const IndexedPicture& picture);
// 32 bits a pixel, B G R A.
void WriteBmp(const std::filesystem::path& path, const AlphaPicture& picture);

}  // namespace dalvane::resources
