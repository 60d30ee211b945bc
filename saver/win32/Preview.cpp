#include "saver/win32/Preview.h"

#include <algorithm>

#include "saver/core/startup/Preview.h"
#include "saver/win32/Win32EventQueue.h"

namespace dalvane::win32 {
namespace {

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

// The Display Properties' little window, drawn into through its own DC.
class HostPreviewWindow final : public core::PreviewWindow {
 public:
  HostPreviewWindow(HWND window, const PreviewBitmap& picture, const LibraryPicture& library)
      : m_window(window), m_picture(picture), m_library(library) {}

  // Handles our own messages while it waits.
  bool WaitUntilVisible() override {
    while (!IsWindowVisible(m_window)) {
      if (!IsWindow(m_window)) return false;
      ProcessPendingMessages();
      Sleep(kVisibilityPollMs);
    }
    return true;
  }
  bool Draw() override {
    if (!IsWindow(m_window)) return false;
    ProcessPendingMessages();
    HDC dc = GetDC(m_window);
    if (dc == nullptr) return false;
    RECT bounds{};
    GetWindowRect(m_window, &bounds);
    // The library's picture is made once, for the size the window first has.
    if (!m_libraryLooked) {
      m_own = LibraryPictureFor(dc, {bounds.right - bounds.left, bounds.bottom - bounds.top}, m_library);
      m_libraryLooked = true;
    }
    if (m_own) {
      DrawImage(dc, *m_own);
    } else {
      // Beyond the picture's own size nothing is drawn.
      const SIZE pictureSize = m_picture.Size();
      const int width = std::min<int>(bounds.right - bounds.left, pictureSize.cx);
      const int height = std::min<int>(bounds.bottom - bounds.top, pictureSize.cy);
      BitBlt(dc, 0, 0, width, height, m_picture.Dc(), 0, 0, SRCCOPY);
    }
    GdiFlush();
    ReleaseDC(m_window, dc);
    return true;
  }
  void Wait(std::chrono::milliseconds time) override { Sleep(static_cast<DWORD>(time.count())); }

 private:
  HWND m_window;
  const PreviewBitmap& m_picture;
  const LibraryPicture& m_library;
  bool m_libraryLooked = false;
  std::optional<core::Image> m_own;
};

}  // namespace

int RunPreview(HINSTANCE instance, HWND window, const LibraryPicture& library) {
  const PreviewBitmap picture(instance);
  HostPreviewWindow host(window, picture, library);
  return core::RunPreview(host) == core::PreviewOutcome::Drawn ? 0 : 1;
}

}  // namespace dalvane::win32
