// Push buttons with a small picture beside their text: Save (a check),
// Cancel (a cross), Test (an arrow) and the web button (a globe, with a
// greyed twin for the disabled state), drawn by their owner.
#pragma once

#include <windows.h>

#include <array>

#include "saver/win32/DialogLayout.h"

namespace dalvane::win32 {

class GlyphButtons {
 public:
  explicit GlyphButtons(HINSTANCE instance);
  ~GlyphButtons();
  GlyphButtons(const GlyphButtons&) = delete;
  GlyphButtons& operator=(const GlyphButtons&) = delete;

  // False when the item is not one of the glyph buttons.
  bool Draw(const DRAWITEMSTRUCT& item) const;

 private:
  struct Glyph {
    HBITMAP bitmap = nullptr;
    int spacing = 4;  // pixels between the picture and the text
    COLORREF text = 0;
  };
  const Glyph* Find(int id) const;

  std::array<Glyph, 4> m_glyphs{};
};

}  // namespace dalvane::win32
