// Writes the C++ source that embeds the built-in pictures into the programs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "SmallImages.h"

namespace dalvane::resources {

struct Embedded {
  std::vector<std::uint8_t> closingJpeg;
  IndexedPicture preview;
  IndexedPicture logo;
  AlphaPicture ok, cancel, ignore, web;
};

// Defines the functions declared in resources/Resources.h.
void WriteEmbeddedSource(const std::filesystem::path& path, const Embedded& embedded);

}  // namespace dalvane::resources
