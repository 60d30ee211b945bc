// Reads a whole file into memory, refusing files above a size bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace dalvane::core {

// Empty optional when the file cannot be opened or read, or holds more than
// maxBytes. The bound is checked on the bytes actually read, so a file that
// grows after it was measured cannot make us read more.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes);

}  // namespace dalvane::core
