#include "saver/x11/ShowWindowX11.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <utility>
#include <chrono>
#include <thread>
#include <vector>

#include "saver/x11/HostFocus.h"

namespace dalvane::x11 {

namespace {
constexpr double kKeepOnTopSeconds = 0.5;
// Frames of moving photos come at the display's usual refresh: the core
// draws each for its own moment, so a late one shows no jump.
constexpr double kFrameSeconds = 1.0 / 60;

// The keys a photo library's show may browse with; the others end it.
core::ShowKey BrowseKeyOf(int key) {
  constexpr std::pair<int, core::ShowKey> kKeys[] = {
      {FL_Right, core::ShowKey::Next}, {FL_Left, core::ShowKey::Previous}, {' ', core::ShowKey::Pause},
      {'i', core::ShowKey::Info},
  };
  for (const auto& [code, meaning] : kKeys) {
    if (code == key) return meaning;
  }
  return core::ShowKey::Other;
}

Cursor MakeBlankCursor(Display* display, Window window) {
  static const char kNoBits[1] = {0};
  Pixmap empty = XCreateBitmapFromData(display, window, kNoBits, 1, 1);
  XColor black{};
  Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  return cursor;
}
}  // namespace

ShowWindowX11::ShowWindowX11(Display* display, Window hostWindow)
    : Fl_Window(0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)),
                "ScrnFrm"),
      m_display(display),
      m_hostWindow(hostWindow),
      m_queue(display, [this] { return m_session != nullptr && m_session->InPasswordDialog(); }),
      m_screen(display, {w(), h()}, true) {
  box(FL_FLAT_BOX);
  color(FL_BLACK);
  border(0);
  set_override();
  end();
}

ShowWindowX11::~ShowWindowX11() {
  Fl::remove_handler(OnScreenEvent);
  Fl::remove_timeout(OnTimer, this);
  Fl::remove_timeout(OnFrame, this);
  Fl::remove_timeout(OnKeepOnTop, this);
  Ungrab();
  if (m_blankCursor != None) XFreeCursor(m_display, m_blankCursor);
}

bool ShowWindowX11::Start(bool grabsRequired) {
  // A test run from the settings dialog may start the show again after it closed.
  m_closed = false;
  show();
  // The toolkit keeps a new window within the monitor it overlaps most, which
  // pushes a show over monitors of different sizes off the screen's corner
  // (while still reporting it there); it covers them all from the corner.
  XMoveWindow(m_display, fl_xid(this), 0, 0);
  m_screen.Show(fl_xid(this), {w(), h()});
  if (m_blankCursor == None) m_blankCursor = MakeBlankCursor(m_display, fl_xid(this));
  if (!Grab(grabsRequired) && grabsRequired) {
    hide();
    return false;
  }
  Fl::focus(this);
  m_session->Start();
  m_session->Activated();
  Fl::add_timeout(kKeepOnTopSeconds, OnKeepOnTop, this);
  Fl::remove_handler(OnScreenEvent);
  Fl::add_handler(OnScreenEvent);
  return true;
}

int ShowWindowX11::OnScreenEvent(int event) {
  if (event != FL_SCREEN_CONFIGURATION_CHANGED) return 0;
  // The handler has no user data: find the show among FLTK's windows.
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    if (auto* show = dynamic_cast<ShowWindowX11*>(window)) show->ScreenChanged();
  }
  return 0;  // other handlers may want it too
}

void ShowWindowX11::ScreenChanged() {
  if (m_session != nullptr && shown()) m_session->MonitorsChanged();
}

// The resize exposes the window; the session's repaint of all of it has
// covered that, with a plain copy on each monitor, so the exposures are
// dropped rather than replayed with transitions.
void ShowWindowX11::ForgetPendingRepaints() {
  XSync(m_display, False);
  XEvent exposure;
  while (XCheckTypedWindowEvent(m_display, fl_xid(this), Expose, &exposure)) {
  }
  // FLTK marked the resized window for a redraw of its own; that is done.
  clear_damage();
}

bool ShowWindowX11::Grab(bool required) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  const Window window = fl_xid(this);
  bool keyboard = false;
  bool pointer = false;
  // A menu or another client may hold a grab for a moment: try for a second.
  while (true) {
    // Every key to this window, whichever of ours has the focus: the password
    // box takes its keys from here, through the input method opened here.
    if (!keyboard) {
      keyboard = XGrabKeyboard(m_display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    }
    if (!pointer) {
      pointer = XGrabPointer(m_display, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                             GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    }
    if ((keyboard && pointer) || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  m_grabbed = keyboard || pointer;
  if (!(keyboard && pointer) && required) Ungrab();
  return keyboard && pointer;
}

void ShowWindowX11::Ungrab() {
  if (!m_grabbed) return;
  XUngrabKeyboard(m_display, CurrentTime);
  XUngrabPointer(m_display, CurrentTime);
  XFlush(m_display);
  m_grabbed = false;
}

int ShowWindowX11::handle(int event) {
  if (m_session == nullptr || m_closed) return Fl_Window::handle(event);
  switch (event) {
    case FL_KEYDOWN:
    case FL_SHORTCUT:
      if (m_keysWhileAsking) {
        m_keysWhileAsking(Fl::event_key(), std::string_view(Fl::event_text(), Fl::event_length()));
        return 1;
      }
      m_session->KeyDown(BrowseKeyOf(Fl::event_key()));
      return 1;
    case FL_PUSH:
      m_session->MouseDown();
      return 1;
    case FL_MOVE:
    case FL_DRAG:
      m_session->MouseMove({Fl::event_x_root(), Fl::event_y_root()});
      return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
    case FL_ENTER:
    case FL_LEAVE:
      return 1;
    default:
      return Fl_Window::handle(event);
  }
}

void ShowWindowX11::draw() {
  if (m_session == nullptr || !shown()) {
    Fl_Window::draw();
    return;
  }
  // Only what was exposed is repainted.
  int x = 0, y = 0, width = w(), height = h();
  fl_clip_box(0, 0, w(), h(), x, y, width, height);
  fx::Rect area{x, y, x + width, y + height};
  while (true) {
    // The repaint lets events through between its blocks, and FLTK draws
    // again every window still marked damaged whenever anything at all is
    // redrawn (a keystroke in the password prompt): marked clean first, the
    // window is drawn again only for what is exposed meanwhile.
    clear_damage();
    m_session->Repaint(area);
    // What the last of those events exposed, FLTK forgets once this returns,
    // and it keeps no area we could read: paint the whole window.
    if (damage() == 0) break;
    area = {0, 0, w(), h()};
  }
}

fx::Point ShowWindowX11::CursorPos() const {
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return {rootX, rootY};
}

void ShowWindowX11::CursorStep(int delta) {
  m_cursorCount += delta;
  if (!shown()) return;
  if (m_cursorCount < 0) {
    XDefineCursor(m_display, fl_xid(this), m_blankCursor);
  } else {
    XUndefineCursor(m_display, fl_xid(this));
  }
  XFlush(m_display);
}

void ShowWindowX11::SetTimer(std::optional<int> milliseconds) {
  Fl::remove_timeout(OnTimer, this);
  if (!milliseconds) return;
  m_timerSeconds = *milliseconds / 1000.0;
  Fl::add_timeout(m_timerSeconds, OnTimer, this);
}

void ShowWindowX11::WantFrames(bool wanted) {
  if (wanted == m_framesWanted) return;
  m_framesWanted = wanted;
  Fl::remove_timeout(OnFrame, this);
  if (wanted) Fl::add_timeout(kFrameSeconds, OnFrame, this);
}

void ShowWindowX11::OnFrame(void* self) {
  auto* window = static_cast<ShowWindowX11*>(self);
  if (!window->m_framesWanted) return;
  Fl::repeat_timeout(kFrameSeconds, OnFrame, self);
  if (window->m_session != nullptr && window->shown() && !window->m_closed) {
    window->m_session->FrameDue(std::chrono::steady_clock::now());
    XFlush(window->m_display);
  }
}

void ShowWindowX11::OnTimer(void* self) {
  auto* window = static_cast<ShowWindowX11*>(self);
  // A tick that paints switches the timer off and on again itself.
  Fl::repeat_timeout(window->m_timerSeconds, OnTimer, self);
  // While an answered password is checked, no picture comes: the answer waits on no transition.
  if (window->m_queue.PromptAnswered()) return;
  window->m_session->Tick();
}

void ShowWindowX11::OnKeepOnTop(void* self) {
  auto* window = static_cast<ShowWindowX11*>(self);
  if (!window->shown() || window->m_closed) return;
  // Another override-redirect window (a notification, a menu) may have come
  // up over the show: put the show back on top.
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(window->m_display, DefaultRootWindow(window->m_display), &root, &parent, &children, &count)) {
    if (count > 0 && children[count - 1] != fl_xid(window)) window->RaiseToTop();
    if (children != nullptr) XFree(children);
  }
  Fl::repeat_timeout(kKeepOnTopSeconds, OnKeepOnTop, self);
}

void ShowWindowX11::Close() {
  m_closed = true;
  Fl::remove_timeout(OnKeepOnTop, this);
  Ungrab();
  hide();
  m_screen.Hide();
  // Sent now: what follows the close (the end of the program, which lets
  // the photo library's workers go) must not keep the window on the screen.
  XFlush(m_display);
  m_session->Hidden();
}

void ShowWindowX11::SetScreenSaverRunning(bool running) {
  // Xwayland and some servers lack the extension; Xlib would complain on stderr.
  int eventBase = 0, errorBase = 0;
  if (!XScreenSaverQueryExtension(m_display, &eventBase, &errorBase)) return;
  XScreenSaverSuspend(m_display, running ? True : False);
  XFlush(m_display);
}

void ShowWindowX11::Maximise() {
  const int screen = DefaultScreen(m_display);
  const fx::Size size{DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
  resize(0, 0, size.width, size.height);
  m_screen.Resize(size);
}

void ShowWindowX11::RaiseToTop() {
  if (shown()) XRaiseWindow(m_display, fl_xid(this));
}

void ShowWindowX11::RestoreHostWindow() {
  if (m_hostWindow != 0) ReturnFocusTo(m_display, m_hostWindow);
}

}  // namespace dalvane::x11
