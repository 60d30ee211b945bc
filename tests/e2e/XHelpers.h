// Small Xlib helpers shared by the dialog, preview and password tests:
// finding windows, reading pixels, typing and clicking with XTest.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace dalvane::e2e {

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

// The top-level window (child of the root) with this name, or 0.
Window FindTopLevel(Display* display, const std::string& name);
Box RootGeometry(Display* display, Window window);
// The window with this name anywhere below the root (a window manager puts
// top-level windows into frames of its own), or 0.
Window FindNamed(Display* display, const std::string& name);
// What a test saw of the window with this name, for its failure message:
// whether it exists, its map state, its frame, the window manager's marks.
std::string DescribeNamed(Display* display, const std::string& name);
// The child of the root that holds the window: its frame under a window manager.
Window TopLevelAncestor(Display* display, Window window);
// The names of the atoms in an ATOM property; the values of a 32-bit property.
std::vector<std::string> AtomNames(Display* display, Window window, const char* property);
std::vector<long> LongValues(Display* display, Window window, const char* property);
// Pixels of a screen area, row by row.
std::vector<Rgb> ReadArea(Display* display, Drawable drawable, const Box& area);
void MovePointer(Display* display, int x, int y);
void Click(Display* display, int x, int y);
void PressKey(Display* display, unsigned long keysym);
// Lower-case letters, digits and "-" only.
void TypeText(Display* display, const std::string& text);

// Waits until a window manager frames a window of the test's own, so that it
// is sure to take on the program's windows too; "" then, else what it saw.
std::string WaitForWindowManager(Display* display, std::chrono::milliseconds timeout);

// The show's window: the topmost override-redirect window that covers the
// screen (the toolkit names no such window), or 0.
Window FindShowWindow(Display* display);

// Whether the top left `width` x `height` of the window (the root for the
// whole screen) shows one of the list pictures, stretched as the show does.
bool WindowShowsAListPicture(Display* display, Window window, int width, int height);

// Waits until the show's window is up with a picture (something lit on its
// middle row): from then on it holds the keyboard. "" then, else what it saw.
std::string WaitForShowPicture(Display* display, std::chrono::milliseconds timeout);

// The server times (in milliseconds) of one kind of request that any client
// sends about one window or drawable (the first id the request names), as
// the RECORD extension sees them: when and how often a program drew, or
// looked at a window, whatever the screen shows by then.
class RequestRecorder {
 public:
  RequestRecorder(const std::string& displayName, XID resource, unsigned char requestType);
  ~RequestRecorder();
  RequestRecorder(const RequestRecorder&) = delete;
  RequestRecorder& operator=(const RequestRecorder&) = delete;

  bool Ready() const { return m_started; }
  std::vector<unsigned long> Times();

 private:
  static void OnData(XPointer self, XRecordInterceptData* data);

  Display* m_control = nullptr;
  Display* m_data = nullptr;
  XRecordContext m_context = 0;
  XID m_resource;
  unsigned char m_type;
  bool m_started = false;
  std::vector<unsigned long> m_times;
};

template <typename Condition>
bool WaitUntil(std::chrono::milliseconds timeout, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return condition();
}

}  // namespace dalvane::e2e
