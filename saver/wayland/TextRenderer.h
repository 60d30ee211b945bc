// Text for notices, captions and the password prompt, drawn with FreeType
// from the fonts fontconfig finds: grey-level glyphs blended onto the
// buffers, left to right, with the font's kerning. A character the font
// lacks comes from the next font fontconfig offers for the family.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effects/Geometry.h"
#include "saver/core/show/ScreenText.h"
#include "saver/wayland/PixelView.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace dalvane::wayland {

struct TextStyle {
  std::string family;  // as fontconfig takes it: "Liberation Sans", "sans-serif"
  int pixels = 16;     // the font's size: its line height comes near it
};

struct TextMetrics {
  int width = 0;
  int height = 0;  // one line: ascent + descent
  int ascent = 0;
};

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // One line of UTF-8 text.
  TextMetrics Measure(std::string_view text, const TextStyle& style);
  // `topLeft` is the line's top-left corner, in the view's coordinates.
  void Draw(const PixelView& view, fx::Point topLeft, std::string_view text, const TextStyle& style,
            std::uint32_t colour);

 private:
  struct Glyph {
    int left = 0, top = 0;  // from the pen on the baseline
    int width = 0, rows = 0;
    int advance = 0;        // 26.6 fixed point
    std::vector<std::uint8_t> coverage;
  };
  struct Fonts;
  Fonts& FontsFor(const TextStyle& style);
  // The face that has the character, and its glyph index there.
  std::pair<FT_Face, unsigned> Find(Fonts& fonts, char32_t character);
  const Glyph& GlyphOf(FT_Face face, unsigned index, int pixels);
  template <typename Visit>
  int Walk(std::string_view text, const TextStyle& style, Visit visit);

  FT_Library m_library = nullptr;
  std::map<std::string, std::unique_ptr<Fonts>> m_fonts;
  std::map<std::tuple<FT_Face, unsigned, int>, Glyph> m_glyphs;
};

// The family and size the show's faces are drawn in.
TextStyle StyleFor(const core::Font& font);

// UTF-8 into code points; a broken sequence gives U+FFFD and goes on.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace dalvane::wayland
