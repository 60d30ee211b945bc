/*
 * Shows a modal box with a logo and controls. The constructor builds the window hidden, RunModal
 * shows it and loops, and HandleMessage only raises m_closed to end that loop. The window is
 * destroyed after the loop and before the destructor frees the logo.
 */
#include "saver/win32/AboutBox.h"

#include "saver/win32/BaseWindow.h"
#include "saver/win32/WindowClass.h"
#include "saver/win32/Controls.h"

namespace dalvane::win32 {
namespace {

constexpr const char* kClassName = "TAboutBox";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// The logo is drawn transparent: its magenta palette entries take the box's
// own colour.
HBITMAP LoadLogo(HINSTANCE instance) {
  // A DIB section keeps its colour table, which the code below rewrites.
  auto logo = static_cast<HBITMAP>(LoadImageA(instance, "LOGO", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (logo == nullptr) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, logo);
  RGBQUAD colours[256];
  const UINT count = GetDIBColorTable(dc, 0, 256, colours);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (UINT i = 0; i < count; ++i) {
    if (colours[i].rgbRed == 255 && colours[i].rgbGreen == 0 && colours[i].rgbBlue == 255) {
      // RGBQUAD starts with blue: a face of RGB(212, 208, 200) is stored as {200, 208, 212, 0}.
      colours[i] = RGBQUAD{GetBValue(face), GetGValue(face), GetRValue(face), 0};
    }
  }
  SetDIBColorTable(dc, 0, count, colours);
  // The logo must be out of the DC before it can be used elsewhere or deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return logo;
}

class AboutBox final : public BaseWindow<AboutBox> {
 public:
  AboutBox(HINSTANCE instance, HWND owner) {
    RegisterWindowClass(instance, kClassName, &Procedure, {.programIcon = false});
    // Measured with the same styles the window is created with, so that the client area gets the
    // wanted size.
    const SIZE outer = OuterSize(kStyle, kExStyle, kAboutClientWidth, kAboutClientHeight);
    const POINT at = CentredOnScreen(outer);
    CreateWindowExA(kExStyle, kClassName, "About Dalvane Lite Screensaver", kStyle, at.x, at.y, outer.cx, outer.cy,
                    owner, nullptr, instance, this);
    if (m_hwnd == nullptr) return;
    CreateControls(m_hwnd, instance, kAboutControls, m_fonts);
    m_logo = LoadLogo(instance);
    // The control does not own the bitmap; the destructor deletes it.
    SendDlgItemMessageA(m_hwnd, kIdLogo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_logo));
  }

  ~AboutBox() override {
    if (m_logo != nullptr) DeleteObject(m_logo);
  }
  AboutBox(const AboutBox&) = delete;
  AboutBox& operator=(const AboutBox&) = delete;

  // Runs until the box closes; the owner is disabled meanwhile.
  void RunModal(HWND owner) {
    // The window could not be created: the box is skipped without a message.
    if (m_hwnd == nullptr) return;
    ShowWindow(m_hwnd, SW_SHOW);
    SetFocus(GetDlgItem(m_hwnd, kIdSave));
    RunModalLoop(m_hwnd, owner, m_closed);
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) m_closed = true;
        return 0;
      // Coordinates are signed 16-bit values: without the casts 0xFFFF would be read as 65535, not
      // -1.
      case WM_LBUTTONDOWN: {
        // The box's own background closes it; the panel and what is on it do not.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!PtInRect(&kAboutPanel, at)) m_closed = true;
        return 0;
      }
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hwnd, &paint);
        RECT panel = kAboutPanel;
        DrawEdge(dc, &panel, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);
        EndPaint(m_hwnd, &paint);
        return 0;
      }
      // The default handling would destroy the window while the modal loop still runs on it.
      case WM_CLOSE:
        m_closed = true;
        return 0;
      default:
        return Default(message, wParam, lParam);
    }
  }

 private:
  FontSet m_fonts;
  HBITMAP m_logo = nullptr;
  bool m_closed = false;
};

}  // namespace

void RunAboutBox(HINSTANCE instance, HWND owner) {
  AboutBox box(instance, owner);
  box.RunModal(owner);
}

}  // namespace dalvane::win32
