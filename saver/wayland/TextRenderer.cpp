/*
 * Turns a line of UTF-8 into blended pixels: the text is decoded to code points, each is looked up
 * in the family's list of fonts, and its glyph is rendered once and kept. Measure and Draw share
 * one walk of the pen, so both advance it alike. A face serves all sizes of its family, so the
 * pixel size is set again before each use that depends on it. Faces and glyphs live as long as the
 * renderer.
 */
#include "saver/wayland/TextRenderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <tuple>

namespace dalvane::wayland {
namespace {

// Fonts asked of fontconfig for one family at most: enough to find any
// character a caption may hold, few enough to open at once.
constexpr std::size_t kMostFallbacks = 8;
constexpr char32_t kReplacement = 0xFFFD;

// Mixes each channel by coverage, 0 keeping what is under and 255 giving the full colour; the top
// byte is set to 0xFF. Adding 127 rounds to the nearest: 100 over 0 at coverage 99 is 10027 / 255
// = 39, where plain division gives 38.
std::uint32_t Blend(std::uint32_t under, std::uint32_t colour, unsigned coverage) {
  std::uint32_t result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned a = (under >> shift) & 0xFF;
    const unsigned b = (colour >> shift) & 0xFF;
    result |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  return result;
}

}  // namespace

// "Arial" for the notice (Liberation Sans has its metrics); the rest in
// the toolkit's sans font, as the X show draws them.
TextStyle StyleFor(const core::Font& font) {
  switch (font.face) {
    case core::Face::Notice:
      return {"Liberation Sans", font.pixels};
    case core::Face::PromptBold:
      return {"sans-serif:bold", font.pixels};
    case core::Face::Caption:
    case core::Face::PhotoCaption:
    case core::Face::Prompt:
      break;
  }
  return {"sans-serif", font.pixels};
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string result;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Covers a byte that cannot start a sequence and a sequence cut off by the end of the text, so
    // the loop below never reads past it.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      result.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: C3 A9 gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29
    // = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = valid && (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    result.push_back(valid ? c : kReplacement);
    // After a broken sequence only the lead is skipped, so C3 41 gives U+FFFD and then the A.
    i += valid ? static_cast<std::size_t>(length) : 1;
  }
  return result;
}

// The two vectors run in parallel: faces[i] is the opened entries[i], or null while it is not
// open.
struct TextRenderer::Fonts {
  std::vector<std::pair<std::string, int>> entries;
  std::vector<FT_Face> faces;      // opened as they are needed
  ~Fonts() {
    for (FT_Face face : faces) {
      if (face != nullptr) FT_Done_Face(face);
    }
  }
};

// fontconfig loads its configuration the first time a font is asked for,
// not here: a show without notices or captions never pays for it.
TextRenderer::TextRenderer() { FT_Init_FreeType(&m_library); }

TextRenderer::~TextRenderer() {
  // The faces must be closed before the library, which would otherwise free them first and leave
  // ~Fonts with dangling handles.
  m_glyphs.clear();
  m_fonts.clear();
  if (m_library != nullptr) FT_Done_FreeType(m_library);
}

TextRenderer::Fonts& TextRenderer::FontsFor(const TextStyle& style) {
  std::unique_ptr<Fonts>& slot = m_fonts[style.family];
  if (slot) return *slot;
  slot = std::make_unique<Fonts>();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(style.family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Sorted by closeness to the pattern; trimming drops fonts that add no characters to those
  // before them.
  FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  for (int i = 0; set != nullptr && i < set->nfont && slot->entries.size() < kMostFallbacks; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    // The path belongs to the font set, so it is copied before the set is destroyed.
    slot->entries.emplace_back(reinterpret_cast<const char*>(file), index);
  }
  if (set != nullptr) FcFontSetDestroy(set);
  FcPatternDestroy(pattern);
  slot->faces.assign(slot->entries.size(), nullptr);
  return *slot;
}

// Tries the fonts in order of preference and opens each only when the ones before it lack the
// character. The face is null when no font could be opened, and Walk then skips the character.
std::pair<FT_Face, unsigned> TextRenderer::Find(Fonts& fonts, char32_t character) {
  FT_Face first = nullptr;
  for (std::size_t i = 0; i < fonts.entries.size(); ++i) {
    if (fonts.faces[i] == nullptr &&
        FT_New_Face(m_library, fonts.entries[i].first.c_str(), fonts.entries[i].second, &fonts.faces[i]) != 0) {
      fonts.faces[i] = nullptr;
      continue;
    }
    if (first == nullptr) first = fonts.faces[i];
    if (const unsigned index = FT_Get_Char_Index(fonts.faces[i], character); index != 0) return {fonts.faces[i], index};
  }
  // No font has it: the first font's missing-character box.
  return {first, 0};
}

// The reference stays good while more glyphs are added, since a map does not move its entries. A
// glyph that fails to load is kept too, empty and with no advance.
const TextRenderer::Glyph& TextRenderer::GlyphOf(FT_Face face, unsigned index, int pixels) {
  const auto key = std::make_tuple(face, index, pixels);
  if (auto known = m_glyphs.find(key); known != m_glyphs.end()) return known->second;
  Glyph glyph;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.advance = static_cast<int>(slot->advance.x);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
    for (int y = 0; y < glyph.rows; ++y) {
      // The bitmap's rows lie pitch bytes apart, which may be more than the width, so they are
      // packed one by one.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      std::copy(row, row + glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
    }
  }
  return m_glyphs.emplace(key, std::move(glyph)).first->second;
}

// Calls visit(glyph, penX) for each character, the pen in pixels from the
// line's start; returns the line's width.
template <typename Visit>
int TextRenderer::Walk(std::string_view text, const TextStyle& style, Visit visit) {
  Fonts& fonts = FontsFor(style);
  long pen = 0;  // 26.6
  FT_Face previousFace = nullptr;
  unsigned previous = 0;
  for (char32_t c : DecodeUtf8(text)) {
    const auto [face, index] = Find(fonts, c);
    if (face == nullptr) continue;
    // Kerning pairs exist only within one face. The size is set here because GlyphOf leaves it
    // alone when the glyph is already known.
    if (face == previousFace && previous != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kerning{};
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixels));
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
      pen += kerning.x;
    }
    const Glyph& glyph = GlyphOf(face, index, style.pixels);
    // The pen keeps its fractions and only the drawing position is rounded, so errors do not add
    // up. A pen of 90 (1.4 pixels) draws at 122 >> 6 = 1, while as a line's end it gives a width
    // of 153 >> 6 = 2.
    visit(glyph, static_cast<int>((pen + 32) >> 6));
    pen += glyph.advance;
    previousFace = face;
    previous = index;
  }
  return static_cast<int>((pen + 63) >> 6);
}

TextMetrics TextRenderer::Measure(std::string_view text, const TextStyle& style) {
  TextMetrics metrics;
  Fonts& fonts = FontsFor(style);
  // Height and ascent come from the face that has an x, not from the text, so lines of one style
  // are equally high. The descender is negative below the baseline, hence the sign.
  if (const FT_Face face = Find(fonts, U'x').first; face != nullptr) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixels));
    metrics.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    metrics.height = metrics.ascent + static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  }
  metrics.width = Walk(text, style, [](const Glyph&, int) {});
  return metrics;
}

void TextRenderer::Draw(const PixelView& view, fx::Point topLeft, std::string_view text, const TextStyle& style,
                        std::uint32_t colour) {
  // Empty text gives the ascent without walking the line twice.
  const int baseline = topLeft.y + Measure("", style).ascent;
  Walk(text, style, [&](const Glyph& glyph, int penX) {
    const int left = topLeft.x + penX + glyph.left;
    const int top = baseline - glyph.top;
    // Only the part of the glyph inside the clip is visited; y - top and x - left still count from
    // the glyph's own corner.
    for (int y = std::max(top, view.clip.top); y < std::min(top + glyph.rows, view.clip.bottom); ++y) {
      for (int x = std::max(left, view.clip.left); x < std::min(left + glyph.width, view.clip.right); ++x) {
        const unsigned coverage = glyph.coverage[static_cast<std::size_t>((y - top) * glyph.width + (x - left))];
        if (coverage == 0) continue;
        std::uint32_t* pixel = view.At(x, y);
        *pixel = Blend(*pixel, colour, coverage);
      }
    }
  });
}

}  // namespace dalvane::wayland
