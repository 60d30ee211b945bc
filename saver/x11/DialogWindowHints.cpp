#include "saver/x11/DialogWindowHints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "saver/x11/XErrorTrap.h"

namespace dalvane::x11 {
namespace {

// The Motif hints every window manager still reads: flags, functions,
// decorations, input mode, status.
constexpr long kMwmHintsFunctions = 1L << 0;
constexpr long kMwmHintsDecorations = 1L << 1;
constexpr long kMwmFunctionMove = 1L << 2;
constexpr long kMwmFunctionClose = 1L << 5;
constexpr long kMwmDecorBorder = 1L << 1;
constexpr long kMwmDecorTitle = 1L << 3;
constexpr long kMwmDecorMenu = 1L << 4;

// The values of a 32-bit property (atoms, cardinals, window ids).
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 32, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    if (format == 32) values.assign(longs, longs + count);
    XFree(data);
  }
  return values;
}

// An EWMH window manager names its check window on the root.
bool WindowManagerRuns(Display* display) {
  return !Property(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

bool IsMapped(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state != IsUnmapped;
}

// The window manager has let the window go once it marks it withdrawn (or
// drops the mark): WM_STATE's first value, 0 for WithdrawnState.
bool Released(Display* display, Window window) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const std::vector<unsigned long> state = Property(display, window, "WM_STATE", wmState);
  return state.empty() || state[0] == WithdrawnState;
}

// A window manager reads the function and state hints when it takes a
// window on, and not every one follows later changes: a window it already
// manages is withdrawn and mapped again, so that it takes them on afresh.
void Withdraw(Display* display, Window window) {
  XWithdrawWindow(display, window, DefaultScreen(display));
  constexpr int kPolls = 250;
  for (int i = 0; i < kPolls && (IsMapped(display, window) || !Released(display, window)); ++i) {
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void WriteHints(Display* display, Window window, std::vector<unsigned long> states) {
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const Atom atom = XInternAtom(display, name, False);
    if (std::find(states.begin(), states.end(), atom) == states.end()) states.push_back(atom);
  }
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
  long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFunctionMove | kMwmFunctionClose,
                   kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0};
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
}

}  // namespace

void MarkAsToolDialog(Display* display, Window window) {
  XErrorTrap trap(display);
  // The states already asked for (modal, say) are kept: withdrawing makes
  // the window manager drop them.
  const std::vector<unsigned long> states = Property(display, window, "_NET_WM_STATE", XA_ATOM);
  const bool remap = WindowManagerRuns(display) && IsMapped(display, window);
  if (remap) Withdraw(display, window);
  WriteHints(display, window, states);
  if (remap) XMapWindow(display, window);
  XSync(display, False);
  trap.Failed();
}

std::optional<FrameExtents> WaitForFrameExtents(Display* display, Window window, int waitMilliseconds) {
  if (!WindowManagerRuns(display)) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    XSync(display, False);
    const std::vector<unsigned long> extents = Property(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() == 4) {
      return FrameExtents{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                          static_cast<int>(extents[3])};
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace dalvane::x11
