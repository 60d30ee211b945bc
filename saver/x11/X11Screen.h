// The show's screen on X: a window (the show's own or a daemon's), the
// frame Pixmap the pictures are uploaded into by area, and the text drawn
// over them.
#pragma once

// Our own headers come before Xlib's: X.h defines macros such as None and
// Below that would otherwise rewrite names in them.
#include "saver/core/show/Screen.h"
#include "saver/x11/X11Canvas.h"
#include "saver/x11/X11Surface.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <optional>

namespace dalvane::x11 {

class X11Screen final : public core::Screen {
 public:
  // monitors: whether the screen spans the server's monitors (the show's
  // own window) or is one monitor (a daemon's window).
  X11Screen(Display* display, fx::Size size, bool monitors);
  ~X11Screen() override;

  // The window is on the screen, at this size; drawing goes there from now on.
  void Show(Window window, fx::Size size);
  // Drawing does nothing until the window shows again.
  void Hide() {
    if (m_window) m_window->SetShown(false);
  }
  void Resize(fx::Size size);
  // The text renderer, which the prompt over the show shares.
  posix::TextRasterizer& Text() { return m_text; }

  // core::Screen
  fx::Size Size() const override { return m_size; }
  core::MonitorSet Monitors() const override;
  bool IsEightBit() const override;
  int Scale() const override;
  void SetFrame(const core::Image* frame) override;
  void FrameChanged(const fx::Rect& area) override;
  fx::Canvas& FrameCanvas() override { return m_frame->Canvas(); }
  fx::Canvas& Target() override { return m_window->Canvas(); }
  void Clip(std::optional<fx::Rect> area) override;
  void Fill(const fx::Rect& area, core::Colour colour) override;
  core::TextExtent MeasureText(std::string_view text, const core::Font& font) override;
  void DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) override;
  // The server scales the view (XRender, bilinear) from a copy of the photo
  // it keeps while the photo lives: the client draws nothing per frame.
  bool DrawView(const std::shared_ptr<const core::Image>& photo, const core::ViewRect& view, const fx::Rect& place,
                const fx::Rect& clip) override;

 private:
  Display* m_display;
  fx::Size m_size;
  bool m_monitors;
  posix::TextRasterizer m_text;
  std::unique_ptr<X11Surface> m_window;
  std::unique_ptr<FramePixmap> m_frame;
  const core::Image* m_image = nullptr;
  // The photos the server keeps for views of them: the few that move now.
  struct ServerPhoto {
    std::weak_ptr<const core::Image> photo;
    std::unique_ptr<FramePixmap> pixmap;
    unsigned long picture = 0;
  };
  std::vector<ServerPhoto> m_photos;
  unsigned long m_framePicture = 0;  // the frame Pixmap as XRender sees it
  ServerPhoto* ServerCopyOf(const std::shared_ptr<const core::Image>& photo);
  void ReleaseServerPhotos();
  bool m_viewsFailed = false;  // no XRender, or no format for the visual
};

// The whole-number scale the server's Xft.dpi asks for (96 dots an inch
// being 1), from the resource text; 1 where it names none.
int ScaleForResources(const char* resources);

}  // namespace dalvane::x11
