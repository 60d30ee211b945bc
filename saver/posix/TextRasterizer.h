// The show's text on Linux, for the X and the Wayland screens alike: one
// line at a time, shaped (joined Arabic, right to left where the text runs
// so, marks on their letters), each character from the first installed font
// that has it, emoji in colour. Pango lays the line out and cairo draws it.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "saver/core/show/ScreenText.h"
#include "saver/posix/TextBitmap.h"

// Pango's and GLib's names, without their headers.
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoAttrList PangoAttrList;

namespace dalvane::posix {

class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // One line of UTF-8: its advance width, and the height and ascent of the
  // face's own font (the same for every text, so lines stand at one pitch
  // whatever fonts their characters came from). A broken UTF-8 sequence
  // counts as U+FFFD.
  core::TextExtent Measure(std::string_view utf8, const core::Font& font);
  // The line in `colour` (emoji in their own colours) on a transparent ground.
  TextBitmap Render(std::string_view utf8, const core::Font& font, core::Colour colour);
  // How many of the line's characters no installed font has: each shows as
  // a box with its number.
  int MissingGlyphs(std::string_view utf8, const core::Font& font);

 private:
  struct LineMetrics {
    int ascent = 0;
    int height = 0;
  };
  struct LayoutRelease {
    void operator()(PangoLayout* layout) const;
  };
  using Layout = std::unique_ptr<PangoLayout, LayoutRelease>;

  // Made on the first text, not before: a show without notices or captions
  // never loads the font configuration.
  PangoContext* Context();
  Layout LayOut(std::string_view utf8, const core::Font& font);
  const PangoFontDescription* DescriptionOf(const core::Font& font);
  const LineMetrics& MetricsOf(const core::Font& font);

  PangoFontMap* m_fontMap = nullptr;
  PangoContext* m_context = nullptr;
  PangoAttrList* m_attributes = nullptr;
  // A handful of entries: five faces in a few sizes each.
  std::map<std::pair<core::Face, int>, PangoFontDescription*> m_descriptions;
  std::map<std::pair<core::Face, int>, LineMetrics> m_metrics;
};

}  // namespace dalvane::posix
