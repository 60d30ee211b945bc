// The text probe with the Linux screens' Pango renderer, drawing into an
// XRGB buffer as the Wayland screens do.
#include <vector>

#include "bench/TextProbe.h"
#include "saver/posix/TextRasterizer.h"

namespace {

using namespace dalvane;

struct PangoText {
  posix::TextRasterizer text;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(800 * 40, 0xFF000000u);

  int Measure(const char* line) { return text.Measure(line, {core::Face::Notice, 16}).width; }
  int Draw(const char* line) {
    const posix::TextBitmap bitmap = text.Render(line, {core::Face::PhotoCaption, 19}, core::kWhiteColour);
    posix::BlendOver(bitmap, {10, 10}, {pixels.data(), 800, 40, 800}, {0, 0, 800, 40});
    return bitmap.width;
  }
};

}  // namespace

int main(int argc, char** argv) { return dalvane::bench::RunTextProbe<PangoText>(argc, argv); }
