#include "XHelpers.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <unordered_map>

namespace dalvane::e2e {

Window FindTopLevel(Display* display, const std::string& name) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    XWindowAttributes attributes{};
    if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
      if (name == title && XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      XFree(title);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

namespace {
Window FindBelow(Display* display, Window window, const std::string& name, int depth) {
  char* title = nullptr;
  if (XFetchName(display, window, &title) != 0 && title != nullptr) {
    const bool match = name == title;
    XFree(title);
    XWindowAttributes attributes{};
    if (match && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
      return window;
    }
  }
  if (depth == 0) return 0;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = FindBelow(display, children[i], name, depth - 1);
  if (children != nullptr) XFree(children);
  return found;
}
}  // namespace

Window FindNamed(Display* display, const std::string& name) {
  constexpr int kDepth = 4;
  return FindBelow(display, DefaultRootWindow(display), name, kDepth);
}

Window TopLevelAncestor(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

std::vector<long> LongValues(Display* display, Window window, const char* property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
  }
  return values;
}

std::vector<std::string> AtomNames(Display* display, Window window, const char* property) {
  std::vector<std::string> names;
  for (const long atom : LongValues(display, window, property)) {
    char* name = XGetAtomName(display, static_cast<Atom>(atom));
    if (name == nullptr) continue;
    names.emplace_back(name);
    XFree(name);
  }
  return names;
}

Box RootGeometry(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::vector<Rgb> ReadArea(Display* display, Drawable drawable, const Box& area) {
  std::vector<Rgb> pixels;
  XImage* image = XGetImage(display, drawable, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  const Colormap colormap = DefaultColormap(display, DefaultScreen(display));
  // One colour query per distinct pixel value: a round trip per pixel is slow.
  std::unordered_map<unsigned long, Rgb> known;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      auto found = known.find(pixel);
      if (found == known.end()) {
        XColor color{};
        color.pixel = pixel;
        XQueryColor(display, colormap, &color);
        found = known.emplace(pixel, Rgb{color.red >> 8, color.green >> 8, color.blue >> 8}).first;
      }
      pixels.push_back(found->second);
    }
  }
  XDestroyImage(image);
  return pixels;
}

void MovePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XSync(display, False);
}

void Click(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
}

void PressKey(Display* display, unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
}

void TypeText(Display* display, const std::string& text) {
  for (const char c : text) {
    const std::string name = c == '-' ? "minus" : std::string(1, c);
    PressKey(display, XStringToKeysym(name.c_str()));
  }
}

}  // namespace dalvane::e2e
