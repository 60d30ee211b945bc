#include "saver/posix/TextRasterizer.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "saver/posix/TextFaces.h"

namespace dalvane::posix {
namespace {

// Pango units up to whole pixels.
int PixelsUp(int units) { return (units + PANGO_SCALE - 1) / PANGO_SCALE; }

// The drawn ink can overstep the extents Pango reports by a hinted pixel.
constexpr int kInkMargin = 1;
// A bitmap never grows past this: wider than the widest row of monitors,
// and taller than any line's marks, however many a text stacks up.
constexpr int kWidestBitmap = 16384;
constexpr int kLinesAboveAndBelow = 2;

// Kerning and the Latin ligatures (fi, ffi) move letters by a pixel here
// and there; the toolkit the X show drew with had neither, and the notices
// keep the widths and places they have always had. Arabic joining and its
// required ligatures, and mark positioning, are other features: they stay.
constexpr const char* kFontFeatures = "kern 0, liga 0";

// A glyph's advance in whole pixels as FreeType gives a hinted one: first
// to 1/64 pixel, then to the nearest pixel, halves up. Pango's own rounding
// goes straight from 1/1024 and takes 15.498 down where FreeType makes
// 15.5 and then 16, so a "G" of 20 pixels would lose a pixel.
int HintedAdvance(int units) {
  const int sixtyFourths = (units + 8) >> 4;
  return ((sixtyFourths + 32) >> 6) * PANGO_SCALE;
}

// Every advance of the line rounded the toolkit's way. Pango lets a line
// it hands out with pango_layout_get_line be changed, and measures it again.
void RoundAdvances(PangoLayout* layout) {
  PangoLayoutLine* line = pango_layout_get_line(layout, 0);
  if (line == nullptr) return;
  for (GSList* run = line->runs; run != nullptr; run = run->next) {
    PangoGlyphString* glyphs = static_cast<PangoLayoutRun*>(run->data)->glyphs;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      glyphs->glyphs[i].geometry.width = HintedAdvance(glyphs->glyphs[i].geometry.width);
    }
  }
}

// The rectangle of pixels that hold ink, in the bitmap's own coordinates.
fx::Rect InkedPixels(const std::vector<std::uint32_t>& pixels, int width, int height) {
  fx::Rect inked{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixels[static_cast<std::size_t>(y) * width + x] == 0) continue;
      inked = {std::min(inked.left, x), std::min(inked.top, y), std::max(inked.right, x + 1),
               std::max(inked.bottom, y + 1)};
    }
  }
  return inked;
}

// The bitmap cut down to `keep`, a part of it.
void CutTo(TextBitmap& bitmap, const fx::Rect& keep) {
  std::vector<std::uint32_t> kept(static_cast<std::size_t>(keep.Width()) * keep.Height());
  for (int y = keep.top; y < keep.bottom; ++y) {
    const auto row = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width;
    std::copy(row + keep.left, row + keep.right, kept.begin() + static_cast<std::ptrdiff_t>(y - keep.top) * keep.Width());
  }
  bitmap.pixels = std::move(kept);
  bitmap.offset = {bitmap.offset.x + keep.left, bitmap.offset.y + keep.top};
  bitmap.width = keep.Width();
  bitmap.height = keep.Height();
}

}  // namespace

void TextRasterizer::LayoutRelease::operator()(PangoLayout* layout) const { g_object_unref(layout); }

TextRasterizer::TextRasterizer() = default;

TextRasterizer::~TextRasterizer() {
  for (auto& [key, description] : m_descriptions) pango_font_description_free(description);
  if (m_attributes != nullptr) pango_attr_list_unref(m_attributes);
  if (m_context != nullptr) g_object_unref(m_context);
  if (m_fontMap != nullptr) g_object_unref(m_fontMap);
}

PangoContext* TextRasterizer::Context() {
  if (m_context != nullptr) return m_context;
  m_fontMap = pango_cairo_font_map_new();
  m_context = pango_font_map_create_context(m_fontMap);
  // Whole-pixel font metrics, as the X show has always measured; the
  // advances Pango leaves unrounded, for RoundAdvances. Grey edges: one
  // alpha for each pixel.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(m_context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(m_context, FALSE);
  m_attributes = pango_attr_list_new();
  pango_attr_list_insert(m_attributes, pango_attr_font_features_new(kFontFeatures));
  return m_context;
}

const PangoFontDescription* TextRasterizer::DescriptionOf(const core::Font& font) {
  PangoFontDescription*& description = m_descriptions[{font.face, font.pixels}];
  if (description != nullptr) return description;
  const FaceFamily family = FamilyOf(font.face);
  description = pango_font_description_new();
  pango_font_description_set_family(description, family.family);
  pango_font_description_set_weight(description, family.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(description, std::max(1, font.pixels) * double{PANGO_SCALE});
  return description;
}

TextRasterizer::Layout TextRasterizer::LayOut(std::string_view utf8, const core::Font& font) {
  Layout layout(pango_layout_new(Context()));
  // One line: a line break in the text shows as a mark, it starts no new line.
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  pango_layout_set_font_description(layout.get(), DescriptionOf(font));
  pango_layout_set_attributes(layout.get(), m_attributes);
  // Pango takes valid UTF-8 only (it warns, and draws nothing, for the rest).
  // A zero byte would end the text early: it counts as broken too.
  std::string text(utf8);
  std::replace(text.begin(), text.end(), '\0', '\xFF');
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  pango_layout_set_text(layout.get(), valid, -1);
  g_free(valid);
  RoundAdvances(layout.get());
  return layout;
}

const TextRasterizer::LineMetrics& TextRasterizer::MetricsOf(const core::Font& font) {
  const auto key = std::make_pair(font.face, font.pixels);
  if (const auto known = m_metrics.find(key); known != m_metrics.end()) return known->second;
  // An empty line has the face's own font's height and baseline.
  const Layout layout = LayOut({}, font);
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  const LineMetrics metrics{PixelsUp(pango_layout_get_baseline(layout.get())), PixelsUp(logical.height)};
  return m_metrics.emplace(key, metrics).first->second;
}

core::TextExtent TextRasterizer::Measure(std::string_view utf8, const core::Font& font) {
  const LineMetrics line = MetricsOf(font);
  const Layout layout = LayOut(utf8, font);
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  return {PixelsUp(logical.width), line.height, line.ascent};
}

int TextRasterizer::MissingGlyphs(std::string_view utf8, const core::Font& font) {
  return pango_layout_get_unknown_glyphs_count(LayOut(utf8, font).get());
}

TextBitmap TextRasterizer::Render(std::string_view utf8, const core::Font& font, core::Colour colour) {
  const LineMetrics line = MetricsOf(font);
  const Layout layout = LayOut(utf8, font);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout.get(), &ink, &logical);
  TextBitmap bitmap;
  bitmap.extent = {PixelsUp(logical.width), line.height, line.ascent};
  pango_extents_to_pixels(&ink, nullptr);
  if (ink.width <= 0 || ink.height <= 0) return bitmap;
  // The line keeps its face's baseline where a taller fallback font would
  // have pushed the layout's down.
  const int shift = line.ascent - PixelsUp(pango_layout_get_baseline(layout.get()));
  const int start = logical.x / PANGO_SCALE;
  const fx::Rect area = fx::Intersection(
      {ink.x - kInkMargin, ink.y - kInkMargin, ink.x + ink.width + kInkMargin, ink.y + ink.height + kInkMargin},
      {start - kInkMargin, -shift - kLinesAboveAndBelow * line.height, start + kWidestBitmap,
       -shift + (1 + kLinesAboveAndBelow) * line.height});
  if (area.Empty()) return bitmap;
  bitmap.width = area.Width();
  bitmap.height = area.Height();
  bitmap.offset = {area.left - start, area.top + shift};
  bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);

  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.pixels.data()), CAIRO_FORMAT_ARGB32,
                                          bitmap.width, bitmap.height, bitmap.width * 4);
  cairo_t* cairo = cairo_create(surface);
  cairo_translate(cairo, -area.left, -area.top);
  cairo_set_source_rgb(cairo, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
  pango_cairo_show_layout(cairo, layout.get());
  cairo_destroy(cairo);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);

  const fx::Rect inked = InkedPixels(bitmap.pixels, bitmap.width, bitmap.height);
  if (inked.Empty()) {
    bitmap = TextBitmap{{}, 0, 0, {}, bitmap.extent};
  } else {
    CutTo(bitmap, inked);
  }
  return bitmap;
}

}  // namespace dalvane::posix
