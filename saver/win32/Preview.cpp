#include "saver/win32/Preview.h"

#include <algorithm>

#include "saver/win32/Win32EventQueue.h"

namespace dalvane::win32 {
namespace {

constexpr DWORD kSecondDrawDelayMs = 500;
constexpr DWORD kVisibilityPollMs = 10;

// The picture in a memory DC for as long as the preview runs.
class PreviewBitmap {
 public:
  explicit PreviewBitmap(HINSTANCE instance)
      : m_bitmap(static_cast<HBITMAP>(LoadImageA(instance, kPreviewBitmapName, IMAGE_BITMAP, 0, 0, 0))),
        m_dc(CreateCompatibleDC(nullptr)),
        m_old(m_bitmap != nullptr ? SelectObject(m_dc, m_bitmap) : nullptr) {}
  ~PreviewBitmap() {
    if (m_old != nullptr) SelectObject(m_dc, m_old);
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  PreviewBitmap(const PreviewBitmap&) = delete;
  PreviewBitmap& operator=(const PreviewBitmap&) = delete;
  HDC Dc() const { return m_dc; }
  SIZE Size() const {
    BITMAP info{};
    if (m_bitmap == nullptr || !GetObjectA(m_bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
  }

 private:
  HBITMAP m_bitmap;
  HDC m_dc;
  HGDIOBJ m_old;
};

// Waits, handling our own messages, until the window shows; false when it is
// or becomes no window at all.
bool WaitUntilVisible(HWND window) {
  while (!IsWindowVisible(window)) {
    if (!IsWindow(window)) return false;
    ProcessPendingMessages();
    Sleep(kVisibilityPollMs);
  }
  return true;
}

// A picture of our own, 32-bit rows top down as a DIB holds them.
void DrawImage(HDC dc, const core::Image& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(image.width), static_cast<DWORD>(image.height), 0, 0, 0,
                    static_cast<UINT>(image.height), image.pixels.data(), &info, DIB_RGB_COLORS);
}

// The library's picture where the display shows it in its colours; a
// 256-colour display gets the built-in picture.
std::optional<core::Image> LibraryPictureFor(HDC dc, SIZE window, const LibraryPicture& library) {
  if (!library || GetDeviceCaps(dc, BITSPIXEL) <= 8) return std::nullopt;
  std::optional<core::Image> picture = library(window.cx, window.cy);
  if (picture && picture->Empty()) return std::nullopt;
  return picture;
}

}  // namespace

int RunPreview(HINSTANCE instance, HWND window, const LibraryPicture& library) {
  const PreviewBitmap picture(instance);
  if (!WaitUntilVisible(window)) return 1;
  RECT bounds{};
  GetWindowRect(window, &bounds);
  // Beyond the picture's own size nothing is drawn.
  const SIZE pictureSize = picture.Size();
  const int width = std::min<int>(bounds.right - bounds.left, pictureSize.cx);
  const int height = std::min<int>(bounds.bottom - bounds.top, pictureSize.cy);
  HDC dc = GetDC(window);
  if (dc == nullptr) return 1;
  const std::optional<core::Image> own =
      LibraryPictureFor(dc, {bounds.right - bounds.left, bounds.bottom - bounds.top}, library);
  const auto draw = [&] {
    if (own) {
      DrawImage(dc, *own);
    } else {
      BitBlt(dc, 0, 0, width, height, picture.Dc(), 0, 0, SRCCOPY);
    }
    GdiFlush();
  };
  if (IsWindowVisible(window)) {
    ProcessPendingMessages();
    draw();
    Sleep(kSecondDrawDelayMs);
    draw();
  }
  ReleaseDC(window, dc);
  return 0;
}

}  // namespace dalvane::win32
