// The slide show window on Windows: a borderless topmost popup over the whole
// screen, the frame as a DIB section, the text drawn with GDI (which finds
// a font for any script by itself).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "saver/core/show/Screen.h"
#include "saver/core/show/ShowHost.h"
#include "saver/core/session/ShowSession.h"
#include "saver/core/startup/StartUp.h"
#include "saver/win32/BaseWindow.h"
#include "saver/win32/Win32Canvas.h"
#include "saver/win32/Win32EventQueue.h"

namespace dalvane::win32 {

class ShowWindowWin32 final : public BaseWindow<ShowWindowWin32>, public core::Screen, public core::ShowHost {
 public:
  // hostWindow: the window in the foreground at start (null: none).
  // owner: the hidden application window; an owned window never gets a
  // taskbar button of its own.
  ShowWindowWin32(HINSTANCE instance, HWND hostWindow, HWND owner);
  ~ShowWindowWin32() override;

  // The show this window forwards its events to; set once before Start.
  void Attach(core::ShowSession& session) { m_session = &session; }
  void Start();
  bool Visible() const { return m_hwnd != nullptr && IsWindowVisible(m_hwnd); }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // core::Screen: the virtual screen, every monitor.
  fx::Size Size() const override;
  core::MonitorSet Monitors() const override;
  bool IsEightBit() const override;
  void SetFrame(const core::Image* frame) override;
  void FrameChanged(const fx::Rect& area) override;
  fx::Canvas& FrameCanvas() override { return *m_frame; }
  fx::Canvas& Target() override { return m_screen; }
  // Held within what needs painting too, inside a repaint.
  void Clip(std::optional<fx::Rect> area) override;
  void Fill(const fx::Rect& area, core::Colour colour) override;
  core::TextExtent MeasureText(std::string_view text, const core::Font& font) override;
  void DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) override;

  // core::ShowHost
  fx::EventQueue& Queue() override { return m_queue; }
  void SetTimer(std::optional<int> milliseconds) override;
  void Close() override;
  fx::Point CursorPos() const override;
  void CursorStep(int delta) override;
  void SetScreenSaverRunning(bool running) override;
  // Covers the virtual screen, and draws on it through its own surface.
  void Maximise() override;
  void ForgetPendingRepaints() override;
  void WantFrames(bool wanted) override;
  void RaiseToTop() override;
  void RestoreHostWindow() override;

 private:
  void Paint();
  void UseOwnDc();
  // The font for a face at a size, made once.
  HFONT FontFor(const core::Font& font);

  HWND m_host;
  core::ShowSession* m_session = nullptr;
  Win32EventQueue m_queue;
  std::unique_ptr<DibFrame> m_frame;
  const core::Image* m_image = nullptr;
  WindowCanvas m_screen;
  HDC m_ownDc = nullptr;
  std::map<std::pair<core::Face, int>, HFONT> m_fonts;
};

}  // namespace dalvane::win32
