/*
 * Turns an indexed picture into X pixmap text: a C string array with a size line, one line for
 * each colour in use, then one line for each row. Every pixel is written as the two-character key
 * that its colour line declares.
 */
#include "Xpm.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

namespace dalvane::resources {
namespace {

// Two printable characters a colour, from a set that needs no escaping in C.
std::string KeyOf(int index) {
  static const std::string kChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const int base = static_cast<int>(kChars.size());
  // Two base-62 digits, high one first: index 100 is 1 and 38, giving "bM". Index 255 gives "eh",
  // so any byte fits.
  return {kChars[static_cast<std::size_t>(index / base)], kChars[static_cast<std::size_t>(index % base)]};
}

}  // namespace

void WriteXpm(const std::filesystem::path& path, const char* name, const IndexedPicture& picture) {
  // Only the colours the picture uses, so the file stays small.
  const std::set<std::uint8_t> used(picture.indices.begin(), picture.indices.end());
  std::ofstream out(path);
  out << "/* XPM */\nstatic const char* " << name << "[] = {\n";
  out << '"' << picture.width << ' ' << picture.height << ' ' << used.size() << " 2\",\n";
  for (const std::uint8_t index : used) {
    char colour[8] = "None";
    // With a transparentIndex of -1 no index matches, so every colour gets its hex value. "#", six
    // digits and the terminator fill the eight bytes exactly.
    if (index != picture.transparentIndex) {
      std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(picture.palette[index] & 0xFFFFFF));
    }
    out << '"' << KeyOf(index) << " c " << colour << "\",\n";
  }
  for (int y = 0; y < picture.height; ++y) {
    out << '"';
    for (int x = 0; x < picture.width; ++x) out << KeyOf(picture.indices[static_cast<std::size_t>(y * picture.width + x)]);
    out << '"' << (y + 1 < picture.height ? ",\n" : "\n");
  }
  out << "};\n";
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace dalvane::resources
