/*
 * Turns the pictures into the text of a C++ source file: constant arrays inside an unnamed
 * namespace first, then the functions that return views of them. Both halves spell out the array
 * names separately, so a name changed in one must change in the other. The stream is tested once
 * at the end, because a failed write leaves its error state set.
 */
#include "EmbedWriter.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace dalvane::resources {
namespace {

template <typename Value>
void WriteArray(std::ofstream& out, const char* type, const std::string& name, const std::vector<Value>& values,
                bool hex32 = false) {
  out << "constexpr " << type << ' ' << name << "[] = {";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    // The cast makes a byte print as a number, not as a character. std::dec restores the stream,
    // since the indices, alpha bytes and picture sizes written later are meant to be decimal.
    out << ' ' << (hex32 ? "0x" : "") << std::hex << static_cast<std::uint32_t>(values[i]) << std::dec << ',';
  }
  out << "\n};\n\n";
}

void WriteIndexed(std::ofstream& out, const std::string& name, const IndexedPicture& picture) {
  WriteArray(out, "std::uint32_t", "k" + name + "Palette", picture.palette, true);
  // Widened because a stream prints a std::uint8_t as a character: index 65 would come out as the
  // letter A.
  std::vector<std::uint32_t> indices(picture.indices.begin(), picture.indices.end());
  out << "constexpr std::uint8_t k" << name << "Indices[] = {";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % 24 == 0) out << "\n   ";
    out << ' ' << indices[i] << ',';
  }
  out << "\n};\n\n";
}

void WriteAlpha(std::ofstream& out, const std::string& name, const AlphaPicture& picture) {
  std::vector<std::uint32_t> bytes(picture.rgba.begin(), picture.rgba.end());
  out << "constexpr std::uint8_t k" << name << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out << "\n   ";
    out << ' ' << bytes[i] << ',';
  }
  out << "\n};\n\n";
}

}  // namespace

void WriteEmbeddedSource(const std::filesystem::path& path, const Embedded& e) {
  std::ofstream out(path);
  out << "// Made by dalvane-resgen at build time; edits are overwritten.\n"
         "#include \"resources/Resources.h\"\n\n"
         "namespace dalvane::resources {\nnamespace {\n\n";
  std::vector<std::uint32_t> jpeg(e.closingJpeg.begin(), e.closingJpeg.end());
  WriteArray(out, "std::uint8_t", "kClosingJpeg", jpeg, true);
  WriteIndexed(out, "Preview", e.preview);
  WriteIndexed(out, "Logo", e.logo);
  WriteAlpha(out, "OkGlyph", e.ok);
  WriteAlpha(out, "CancelGlyph", e.cancel);
  WriteAlpha(out, "IgnoreGlyph", e.ignore);
  WriteAlpha(out, "WebGlyph", e.web);
  // Writes one accessor, its values in the order of IndexedImage's members. Data "Logo" gives
  // kLogoPalette and kLogoIndices, the names WriteIndexed built.
  const auto indexed = [&](const char* name, const char* data, const IndexedPicture& p) {
    out << "IndexedImage " << name << "() { return {" << p.width << ", " << p.height << ", k" << data << "Palette, k"
        << data << "Indices, " << p.transparentIndex << "}; }\n";
  };
  out << "}  // namespace\n\n"
         "std::span<const std::uint8_t> ClosingJpeg() { return kClosingJpeg; }\n";
  indexed("PreviewPicture", "Preview", e.preview);
  indexed("Logo", "Logo", e.logo);
  // Glyph sizes are fixed text here, not taken from the pictures, so a glyph of another size needs
  // this changed too.
  out << "\nRgbaImage GlyphImage(Glyph glyph) {\n  switch (glyph) {\n"
      << "    case Glyph::Ok: return {16, 16, kOkGlyph};\n"
      << "    case Glyph::Cancel: return {16, 16, kCancelGlyph};\n"
      << "    case Glyph::Ignore: return {16, 16, kIgnoreGlyph};\n"
      << "    case Glyph::Web: return {32, 16, kWebGlyph};\n"
      << "  }\n  return {};\n}\n\n}  // namespace dalvane::resources\n";
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace dalvane::resources
