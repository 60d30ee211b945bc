// The text probe with the Wayland screen's FreeType walker, the renderer
// the Pango one replaces: the baseline of text_bench.
#include <vector>

#include "bench/TextProbe.h"
#include "saver/wayland/TextRenderer.h"

namespace {

using namespace dalvane;

struct FreeTypeText {
  wayland::TextRenderer text;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(800 * 40, 0xFF000000u);

  int Measure(const char* line) { return text.Measure(line, {"Liberation Sans", 16}).width; }
  int Draw(const char* line) {
    text.Draw({pixels.data(), 800, {0, 0}, {0, 0, 800, 40}}, {10, 10}, line, {"sans-serif", 19}, 0xFFFFFFFFu);
    return text.Measure(line, {"sans-serif", 19}).width;
  }
};

}  // namespace

int main(int argc, char** argv) { return dalvane::bench::RunTextProbe<FreeTypeText>(argc, argv); }
