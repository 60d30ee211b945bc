// Small Xlib helpers shared by the dialog, preview and password tests:
// finding windows, reading pixels, typing and clicking with XTest.
#pragma once

#include <X11/Xlib.h>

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
