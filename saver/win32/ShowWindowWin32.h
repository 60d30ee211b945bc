// The slide show window on Windows: a borderless topmost popup over the whole
// screen, the frame as a DIB section, the notice drawn with GDI.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "saver/core/show/ShowPlatform.h"
#include "saver/core/session/ShowSession.h"
#include "saver/core/startup/StartUp.h"
#include "saver/win32/BaseWindow.h"
#include "saver/win32/Win32Canvas.h"
#include "saver/win32/Win32EventQueue.h"

namespace dalvane::win32 {

class ShowWindowWin32 final : public BaseWindow<ShowWindowWin32>, public core::ShowWindow {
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

  // core::ShowWindow
  // The virtual screen: every monitor.
  fx::Size ScreenSize() const override;
  core::MonitorSet Monitors() const override;
  bool IsEightBitDisplay() const override;
  fx::Point CursorPos() const override;
  void CursorStep(int delta) override;
  void SetTimerInterval(int milliseconds) override { m_timerMs = milliseconds; }
  void SetTimerEnabled(bool enabled) override;
  void CreateFrame(fx::Size size) override;
  void ReleaseFrame() override { m_frame.reset(); }
  void UploadFrame(const core::Image& frame) override;
  fx::Canvas& FrameCanvas() override { return *m_frame; }
  fx::Canvas& ScreenCanvas() override { return m_screen; }
  fx::EventQueue& Queue() override { return m_queue; }
  void FillBlack(const fx::Rect& area) override;
  // Held within what needs painting too, inside a repaint.
  void ClipScreen(std::optional<fx::Rect> area) override;
  fx::Size MeasureNotice(const std::string& text) override;
  void DrawNotice(const core::Notice& notice) override;
  fx::Size MeasureCaption(const std::string& text, int points) override;
  void DrawCaption(const std::string& text, const fx::Rect& bar, fx::Point textAt, int points) override;
  void DrawPhotoCaption(const std::string& text, fx::Point at, int pixels) override;
  fx::Size MeasurePhotoCaption(const std::string& text, int pixels) override;
  void Close() override;
  void SetScreenSaverRunning(bool running) override;
  // Covers the virtual screen, and draws on it through its own surface.
  void Maximise() override;
  void ForgetPendingRepaints() override;
  void RaiseToTop() override;
  void RestoreHostWindow() override;

 private:
  void Paint();
  void UseOwnDc();

  HWND m_host;
  core::ShowSession* m_session = nullptr;
  Win32EventQueue m_queue;
  std::unique_ptr<DibFrame> m_frame;
  WindowCanvas m_screen;
  HDC m_ownDc = nullptr;
  HFONT m_noticeFont = nullptr;
  int m_timerMs = 8000;
};

}  // namespace dalvane::win32
