/* A stand-in libXinerama.so.1 for Wine's X11 driver, which loads the library
   by that name when told not to use XRandR: it reports the monitors listed
   in DALVANE_TEST_MONITORS ("WxH+X+Y" separated by spaces, the primary
   first) whatever the X server says, so one Xvfb screen becomes several
   monitors of different sizes. Windows, drawing and screenshots stay real. */
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <stdio.h>
#include <stdlib.h>

enum { kMostMonitors = 16 };

/* The monitors of the list, at most `most`; stops at the first bad entry. */
static int ReadMonitors(XineramaScreenInfo* info, int most) {
  const char* text = getenv("DALVANE_TEST_MONITORS");
  int count = 0;
  while (text != NULL && count < most) {
    int width = 0, height = 0, x = 0, y = 0, used = 0;
    if (sscanf(text, " %dx%d%d%d%n", &width, &height, &x, &y, &used) != 4 || width <= 0 || height <= 0) break;
    info[count].screen_number = count;
    info[count].x_org = (short)x;
    info[count].y_org = (short)y;
    info[count].width = (short)width;
    info[count].height = (short)height;
    ++count;
    text += used;
  }
  return count;
}

Bool XineramaQueryExtension(Display* display, int* eventBase, int* errorBase) {
  (void)display;
  *eventBase = 0;
  *errorBase = 0;
  return True;
}

Status XineramaQueryVersion(Display* display, int* major, int* minor) {
  (void)display;
  *major = 1;
  *minor = 1;
  return 1;
}

Bool XineramaIsActive(Display* display) {
  (void)display;
  return True;
}

/* Freed by the caller with XFree, which is free. */
XineramaScreenInfo* XineramaQueryScreens(Display* display, int* number) {
  (void)display;
  XineramaScreenInfo list[kMostMonitors];
  *number = ReadMonitors(list, kMostMonitors);
  if (*number == 0) return NULL;
  XineramaScreenInfo* info = malloc((size_t)*number * sizeof *info);
  if (info == NULL) {
    *number = 0;
    return NULL;
  }
  for (int i = 0; i < *number; ++i) info[i] = list[i];
  return info;
}
