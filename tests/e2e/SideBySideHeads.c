/* The Xinerama calls of the test copy of the saver, answered as if the
   screen were monitors of 1024 pixels side by side: Xvfb itself reports one
   monitor whatever its size. The screen's width is asked of the server at
   each call, so a screen that changes size (RandR) changes the monitors.
   Only the monitor list is made up: windows, drawing and screenshots stay
   real. Defined in the program, these come before the library's. */
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <stdlib.h>

enum { kHeadWidth = 1024 };

Bool XineramaIsActive(Display* display) {
  (void)display;
  return True;
}

XineramaScreenInfo* XineramaQueryScreens(Display* display, int* number) {
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  *number = 0;
  if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth)) return NULL;
  int heads = (int)(width / kHeadWidth);
  if (heads < 1) heads = 1;
  XineramaScreenInfo* info = calloc((size_t)heads, sizeof *info);
  if (info == NULL) return NULL;
  for (int i = 0; i < heads; ++i) {
    info[i].screen_number = i;
    info[i].x_org = (short)(i * kHeadWidth);
    info[i].y_org = 0;
    info[i].width = (short)(i == heads - 1 ? (int)width - i * kHeadWidth : kHeadWidth);
    info[i].height = (short)height;
  }
  *number = heads;
  return info;
}
