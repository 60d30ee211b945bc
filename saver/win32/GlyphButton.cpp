/*
 * Draws four owner-drawn buttons, each a frame with a picture and its caption centred together as
 * one group. The constructor loads the pictures once; Draw looks up the entry for the item's
 * control id, takes the caption from the button window and paints frame, picture, text and focus
 * mark in that order. Ids without an entry make Draw return false with nothing drawn.
 */
#include "saver/win32/GlyphButton.h"

#include <cstdint>

namespace dalvane::win32 {
namespace {

constexpr int kGlyphSize = 16;
constexpr int kWebSpacing = 10;
constexpr COLORREF kWebBlue = RGB(0, 0, 255);

// A 32-bit picture with straight alpha, premultiplied for AlphaBlend.
HBITMAP LoadGlyph(HINSTANCE instance, const char* name) {
  auto bitmap = static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  DIBSECTION section{};
  // Only 32-bit pictures are premultiplied; others are returned as loaded, and a failed load as
  // null, which Draw leaves out while keeping its space.
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof section, &section) != sizeof section ||
      section.dsBm.bmBitsPixel != 32) {
    return bitmap;
  }
  auto* pixels = static_cast<std::uint8_t*>(section.dsBm.bmBits);
  const std::size_t count = static_cast<std::size_t>(section.dsBm.bmWidth) * std::abs(section.dsBm.bmHeight);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* p = pixels + i * 4;
    // p[3] is the alpha: a channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * p[3] / 255);
  }
  return bitmap;
}

}  // namespace

GlyphButtons::GlyphButtons(HINSTANCE instance) {
  // Find and the greyed-twin test in Draw rely on these positions.
  m_glyphs[0] = {LoadGlyph(instance, "GLYPH_OK"), 4, 0};
  m_glyphs[1] = {LoadGlyph(instance, "GLYPH_CANCEL"), 4, 0};
  m_glyphs[2] = {LoadGlyph(instance, "GLYPH_IGNORE"), 4, 0};
  m_glyphs[3] = {LoadGlyph(instance, "GLYPH_WEB"), kWebSpacing, kWebBlue};
}

GlyphButtons::~GlyphButtons() {
  for (const Glyph& glyph : m_glyphs) {
    if (glyph.bitmap != nullptr) DeleteObject(glyph.bitmap);
  }
}

const GlyphButtons::Glyph* GlyphButtons::Find(int id) const {
  switch (id) {
    case kIdSave: return &m_glyphs[0];
    case kIdCancel: return &m_glyphs[1];
    case kIdTest: return &m_glyphs[2];
    case kIdWeb: return &m_glyphs[3];
    default: return nullptr;
  }
}

bool GlyphButtons::Draw(const DRAWITEMSTRUCT& item) const {
  const Glyph* glyph = Find(static_cast<int>(item.CtlID));
  if (glyph == nullptr) return false;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  RECT box = item.rcItem;
  DrawFrameControl(item.hDC, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

  char text[128] = {};
  GetWindowTextA(item.hwndItem, text, sizeof text);
  RECT textBox{0, 0, 0, 0};
  DrawTextA(item.hDC, text, -1, &textBox, DT_CALCRECT | DT_SINGLELINE);
  const int shift = pressed ? 1 : 0;
  // For a box 75 wide, a spacing of 4 and text 30 wide, left is (75 - 50) / 2 = 12; pressing moves
  // picture and text by one pixel.
  const int left = (box.right - box.left - (kGlyphSize + glyph->spacing + textBox.right)) / 2 + shift;
  const int middle = (box.bottom - box.top) / 2 + shift;
  if (glyph->bitmap != nullptr) {
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(source, glyph->bitmap);
    // The web glyph holds a greyed twin to the right for the disabled state.
    const int from = disabled && glyph == &m_glyphs[3] ? kGlyphSize : 0;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(item.hDC, left, middle - kGlyphSize / 2, kGlyphSize, kGlyphSize, source, from, 0, kGlyphSize,
               kGlyphSize, blend);
    SelectObject(source, old);
    DeleteDC(source);
  }
  // Top and bottom shift together, so the vertically centred text follows the picture when
  // pressed.
  RECT at{left + kGlyphSize + glyph->spacing, box.top + shift, box.right, box.bottom + shift};
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, disabled ? GetSysColor(COLOR_GRAYTEXT) : glyph->text);
  DrawTextA(item.hDC, text, -1, &at, DT_SINGLELINE | DT_VCENTER);
  if (item.itemState & ODS_FOCUS) {
    InflateRect(&box, -4, -4);
    DrawFocusRect(item.hDC, &box);
  }
  return true;
}

}  // namespace dalvane::win32
