/*
 * Reads a file in 64 KiB steps until end of file, without asking its size first, and gives up once
 * the bytes held pass the bound.
 */
#include "saver/core/ReadFile.h"

#include <fstream>

namespace dalvane::core {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    const std::size_t used = bytes.size();
    if (used > maxBytes) return std::nullopt;
    bytes.resize(used + kChunk);
    in.read(reinterpret_cast<char*>(bytes.data() + used), static_cast<std::streamsize>(kChunk));
    const auto got = static_cast<std::size_t>(in.gcount());
    bytes.resize(used + got);
    // A short last read sets failbit as well as eofbit, so end of file must be tested before the
    // stream state.
    if (in.eof()) break;
    if (!in) return std::nullopt;
  }
  if (bytes.size() > maxBytes) return std::nullopt;
  return bytes;
}

}  // namespace dalvane::core
