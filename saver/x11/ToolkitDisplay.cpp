/*
 * Opens the X connection and hands it to FLTK, with the atoms interned in one batch on the way.
 * OpenToolkitDisplay sets the locale and the process-wide error handlers before it connects, then
 * fills Xlib's atom cache, and only then lets fl_open_display run, directly or through
 * HandOverWithoutInputMethod. A connection FLTK already holds is returned as it is, whatever input
 * method is asked for.
 */
#include "saver/x11/ToolkitDisplay.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <array>
#include <clocale>
#include <cstdio>

namespace dalvane::x11 {

namespace {

constexpr std::array<const char*, 38> kToolkitAtoms = {
    "WM_DELETE_WINDOW", "WM_PROTOCOLS", "_MOTIF_WM_HINTS", "TARGETS", "CLIPBOARD", "TIMESTAMP",
    "PRIMARY_TIMESTAMP", "CLIPBOARD_TIMESTAMP", "XdndAware", "XdndSelection", "XdndEnter", "XdndTypeList",
    "XdndPosition", "XdndLeave", "XdndDrop", "XdndStatus", "XdndActionCopy", "XdndFinished", "text/uri-list",
    "text/plain;charset=UTF-8", "text/plain;charset=utf-8", "text/plain", "TEXT", "COMPOUND_TEXT", "UTF8_STRING",
    "image/bmp", "image/png", "INCR", "_NET_WM_PID", "_NET_WM_NAME", "_NET_WM_ICON_NAME",
    "_NET_SUPPORTING_WM_CHECK", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_FULLSCREEN_MONITORS",
    "_NET_WORKAREA", "_NET_WM_ICON", "_NET_ACTIVE_WINDOW",
};

// The same reports as FLTK's own handlers, which it installs only when it
// opens the connection itself.
extern "C" int WarnOfXError(Display* display, XErrorEvent* event) {
  char request[128];
  char text[128];
  // Xlib's error database is keyed by request number: code 12 gives "XRequest.12", which also
  // serves as the text when there is no entry.
  std::snprintf(request, sizeof request, "XRequest.%d", event->request_code);
  XGetErrorDatabaseText(display, "", request, request, text, sizeof text);
  // The key has been used by now, so its buffer takes the error's description.
  XGetErrorText(display, event->error_code, request, sizeof request);
  Fl::warning("%s: %s 0x%lx", text, request, event->resourceid);
  return 0;
}

extern "C" int EndOnLostConnection(Display*) {
  Fl::fatal("X I/O error");
  return 0;
}

void IgnoreWarning(const char*, ...) {}

// FLTK opens the input method as it takes the display over, and warns when
// there is none; here none is what was asked for.
void HandOverWithoutInputMethod(Display* display) {
  // Replaces the modifiers set before connecting and stays in force afterwards: a later XOpenIM
  // needs its own XSetLocaleModifiers first.
  XSetLocaleModifiers(kNoInputMethodModifiers);
  void (*warning)(const char*, ...) = Fl::warning;
  Fl::warning = IgnoreWarning;
  fl_open_display(display);
  Fl::warning = warning;
}

}  // namespace

std::span<const char* const> ToolkitAtomNames() { return kToolkitAtoms; }

Display* OpenToolkitDisplay(InputMethod inputMethod) {
  if (fl_display != nullptr) return fl_display;
  std::setlocale(LC_CTYPE, "");
  XSetLocaleModifiers("");
  XSetIOErrorHandler(EndOnLostConnection);
  XSetErrorHandler(WarnOfXError);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  std::array<Atom, kToolkitAtoms.size()> atoms{};
  // The atoms themselves are dropped; False has the server create missing names, so each gets a
  // value to cache.
  XInternAtoms(display, const_cast<char**>(kToolkitAtoms.data()), static_cast<int>(kToolkitAtoms.size()), False,
               atoms.data());
  if (inputMethod == InputMethod::NotOpened) {
    HandOverWithoutInputMethod(display);
  } else {
    fl_open_display(display);
  }
  return display;
}

}  // namespace dalvane::x11
