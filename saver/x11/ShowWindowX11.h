// The slide show window on X: an override-redirect window over the whole
// screen, with the keyboard and pointer grabbed while the show runs.
#pragma once

// Our own headers come before Xlib's: X.h defines macros such as None and
// Below that would otherwise rewrite names in them.
#include "saver/core/session/ShowSession.h"
#include "saver/core/show/ShowHost.h"
#include "saver/x11/X11Screen.h"
#include "saver/x11/X11EventQueue.h"

#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

namespace dalvane::x11 {

class ShowWindowX11 final : public Fl_Window, public core::ShowHost {
 public:
  // hostWindow: the window that was active when the program started (0: none).
  ShowWindowX11(Display* display, Window hostWindow);
  ~ShowWindowX11() override;

  // The show this window forwards its events to; set once before Start.
  void Attach(core::ShowSession& session) { m_session = &session; }

  // Shows the window and starts the show. With grabsRequired, fails (false)
  // when the keyboard and pointer cannot be grabbed within a second.
  bool Start(bool grabsRequired);
  // Set when the window closed: in the saver mode this ends the program.
  bool Closed() const { return m_closed; }

  // Fl_Window
  int handle(int event) override;
  void draw() override;

  // The screen the show draws on: this window and its frame.
  X11Screen& Screen() { return m_screen; }
  // The password prompt over the show has its answer (or the call that
  // asked it has returned): no tick starts a transition meanwhile, and one
  // that runs finishes at once.
  void PromptAnswered(bool answered) { m_queue.SetPromptAnswered(answered); }

  // core::ShowHost
  fx::EventQueue& Queue() override { return m_queue; }
  void SetTimer(std::optional<int> milliseconds) override;
  void Close() override;
  fx::Point CursorPos() const override;
  void CursorStep(int delta) override;
  void SetScreenSaverRunning(bool running) override;
  void Maximise() override;
  void ForgetPendingRepaints() override;
  void WantFrames(bool wanted) override;
  void RaiseToTop() override;
  void RestoreHostWindow() override;

 private:
  static void OnTimer(void* self);
  static void OnFrame(void* self);
  static void OnKeepOnTop(void* self);
  // FLTK passes on the server's screen change (RandR) to global handlers only.
  static int OnScreenEvent(int event);
  // A monitor came or went, or the screen changed size.
  void ScreenChanged();
  bool Grab(bool required);
  void Ungrab();

  Display* m_display;
  Window m_hostWindow;
  core::ShowSession* m_session = nullptr;
  X11EventQueue m_queue;
  X11Screen m_screen;
  Cursor m_blankCursor = None;
  int m_cursorCount = 0;
  double m_timerSeconds = 8.0;
  bool m_framesWanted = false;
  bool m_grabbed = false;
  bool m_closed = false;
};

}  // namespace dalvane::x11
