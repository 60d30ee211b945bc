/*
 * Moves pixels between GDI surfaces and keeps the composed frame in memory that GDI and plain code
 * can both write. Upload puts image rows straight into the DIB section through m_bits; CopyRect
 * then passes them on between the device contexts of two canvases. Upload does nothing without
 * those bits, CopyRect nothing without both contexts.
 */
#include "saver/win32/Win32Canvas.h"

#include <algorithm>
#include <cstring>

namespace dalvane::win32 {

void GdiCanvas::CopyRect(const fx::Rect& dst, const fx::Canvas& source, const fx::Rect& srcRect) {
  // The cast is unchecked: source must be a GdiCanvas.
  const HDC from = static_cast<const GdiCanvas&>(source).Dc();
  if (Dc() == nullptr || from == nullptr) return;
  if (dst.Width() == srcRect.Width() && dst.Height() == srcRect.Height()) {
    BitBlt(Dc(), dst.left, dst.top, dst.Width(), dst.Height(), from, srcRect.left, srcRect.top, SRCCOPY);
    return;
  }
  // Whole pixels are dropped or repeated; the default mode would AND colour
  // rows together when shrinking.
  SetStretchBltMode(Dc(), COLORONCOLOR);
  StretchBlt(Dc(), dst.left, dst.top, dst.Width(), dst.Height(), from, srcRect.left, srcRect.top,
             srcRect.Width(), srcRect.Height(), SRCCOPY);
}

DibFrame::DibFrame(int width, int height) : m_width(width), m_height(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, like the Image
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  m_dc = CreateCompatibleDC(nullptr);
  m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
  if (m_bitmap == nullptr) {
    // Null bits turn Upload into a no-op; the destructor still frees the DC.
    m_bits = nullptr;
    return;
  }
  m_oldBitmap = SelectObject(m_dc, m_bitmap);
  std::memset(m_bits, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

DibFrame::~DibFrame() {
  // A bitmap cannot be deleted while a DC holds it, so the old one goes back first.
  if (m_oldBitmap != nullptr) SelectObject(m_dc, m_oldBitmap);
  if (m_bitmap != nullptr) DeleteObject(m_bitmap);
  if (m_dc != nullptr) DeleteDC(m_dc);
}

void DibFrame::Upload(const core::Image& image, const fx::Rect& area) {
  if (m_bits == nullptr) return;
  // A 640x480 image in an 800x600 frame, with an area of x 600 to 700 and y 0 to 600, leaves x 600
  // to 640 and y 0 to 480.
  const fx::Rect cut = fx::Intersection(fx::Intersection(area, ClipRect()), image.Bounds());
  if (cut.Empty()) return;
  GdiFlush();  // GDI may still be drawing into the section
  auto* target = static_cast<core::Pixel*>(m_bits);
  for (int y = cut.top; y < cut.bottom; ++y) {
    std::memcpy(target + static_cast<std::size_t>(y) * m_width + cut.left, image.Row(y) + cut.left,
                static_cast<std::size_t>(cut.Width()) * sizeof(core::Pixel));
  }
}

}  // namespace dalvane::win32
