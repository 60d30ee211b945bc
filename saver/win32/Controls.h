// Building a window's controls from a layout table, with the fonts it names.
#pragma once

#include <windows.h>

#include <array>
#include <span>

#include "saver/win32/DialogLayout.h"

namespace dalvane::win32 {

// The fonts of one window, made once and freed with it.
class FontSet {
 public:
  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  HFONT Get(FontKind kind) const { return m_fonts[static_cast<std::size_t>(kind)]; }

 private:
  std::array<HFONT, 8> m_fonts{};
};

// Creates every control of the table as a visible child of parent.
void CreateControls(HWND parent, HINSTANCE instance, std::span<const ControlLayout> controls, const FontSet& fonts);

// The outer size of a window with this style whose client area is width x height.
SIZE OuterSize(DWORD style, DWORD exStyle, int width, int height);

// Centres a window of the given outer size on the primary screen.
POINT CentredOnScreen(SIZE outer);

}  // namespace dalvane::win32
