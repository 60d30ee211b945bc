/*
 * Turns a layout table into child windows and works out the size and place of their parent.
 * CreateControls makes each control, gives it its font from the FontSet and only then lets
 * FitToText measure those marked autoSize, with that same font. CentredOnScreen expects an outer
 * size, such as OuterSize returns, not the client size.
 */
#include "saver/win32/Controls.h"

#include <algorithm>

namespace dalvane::win32 {
namespace {

HFONT MakeFont(int pixels, bool bold, const char* face) {
  // A negative height asks for the character height without internal leading, so pixels is the
  // size of the letters, not of the line.
  return CreateFontA(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

void FitToText(HWND control, const ControlLayout& layout, HFONT font) {
  char text[512] = {};
  GetWindowTextA(control, text, sizeof text);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  RECT box{0, 0, 0, 0};
  DrawTextA(dc, text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  // The table's size is a minimum: a label grows for longer text but does not shrink.
  const int width = std::max<int>(layout.width, box.right);
  const int height = std::max<int>(layout.height, box.bottom);
  // Right-aligned labels keep their right edge: at left 100 and width 50, text 70 wide moves left
  // to 80, and the edge stays at 150.
  const int left = (layout.style & SS_TYPEMASK) == SS_RIGHT ? layout.left + layout.width - width : layout.left;
  SetWindowPos(control, nullptr, left, layout.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

FontSet::FontSet() {
  m_fonts[static_cast<std::size_t>(FontKind::Dialog)] = MakeFont(12, true, "Arial");
  m_fonts[static_cast<std::size_t>(FontKind::SystemBold11)] = MakeFont(11, true, "System");
  m_fonts[static_cast<std::size_t>(FontKind::ArialBold11)] = MakeFont(11, true, "Arial");
  m_fonts[static_cast<std::size_t>(FontKind::Arial11)] = MakeFont(11, false, "Arial");
  m_fonts[static_cast<std::size_t>(FontKind::ArialBold12Blue)] = MakeFont(12, true, "Arial");
  m_fonts[static_cast<std::size_t>(FontKind::TimesBold15)] = MakeFont(15, true, "Times New Roman");
  m_fonts[static_cast<std::size_t>(FontKind::SansSerif11)] = MakeFont(11, false, "MS Sans Serif");
  m_fonts[static_cast<std::size_t>(FontKind::SansSerifBold11)] = MakeFont(11, true, "MS Sans Serif");
}

FontSet::~FontSet() {
  for (HFONT font : m_fonts) {
    if (font != nullptr) DeleteObject(font);
  }
}

void CreateControls(HWND parent, HINSTANCE instance, std::span<const ControlLayout> controls, const FontSet& fonts) {
  for (const ControlLayout& layout : controls) {
    HWND control = CreateWindowExA(0, layout.className, layout.text, WS_CHILD | WS_VISIBLE | layout.style, layout.left,
                                   layout.top, layout.width, layout.height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), instance, nullptr);
    if (control == nullptr) continue;
    // The control uses this handle without owning it, so fonts must outlive the controls.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Get(layout.font)), FALSE);
    if (layout.autoSize) FitToText(control, layout, fonts.Get(layout.font));
  }
}

SIZE OuterSize(DWORD style, DWORD exStyle, int width, int height) {
  RECT box{0, 0, width, height};
  AdjustWindowRectEx(&box, style, FALSE, exStyle);
  // The frame pushes left and top below zero, so the size is the difference, not right and bottom
  // alone.
  return {box.right - box.left, box.bottom - box.top};
}

POINT CentredOnScreen(SIZE outer) {
  return {(GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2};
}

}  // namespace dalvane::win32
