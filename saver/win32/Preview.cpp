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

}  // namespace

int RunPreview(HINSTANCE instance, HWND window) {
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
  if (IsWindowVisible(window)) {
    ProcessPendingMessages();
    BitBlt(dc, 0, 0, width, height, picture.Dc(), 0, 0, SRCCOPY);
    GdiFlush();
    Sleep(kSecondDrawDelayMs);
    BitBlt(dc, 0, 0, width, height, picture.Dc(), 0, 0, SRCCOPY);
    GdiFlush();
  }
  ReleaseDC(window, dc);
  return 0;
}

}  // namespace dalvane::win32
