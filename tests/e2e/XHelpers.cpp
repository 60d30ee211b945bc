/*
 * Looks at and drives an X display for the tests: it searches the window tree, reads properties
 * and pixels, sends fake input through XTest, and records requests through RECORD. The lookups ask
 * the server afresh on each call and keep nothing, so a window they return may be gone by the next
 * call. The error handler installed at start-up makes that bearable: a read of a vanished window
 * then fails quietly, and the helpers turn it into 0, an empty result or a short text. The two
 * waits poll these lookups until a deadline, and RequestRecorder alone holds connections of its
 * own.
 */
#include "XHelpers.h"

#include "ListPictures.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <unordered_map>

namespace dalvane::e2e {
namespace {

// The program's windows come and go while a test looks at them: one
// destroyed between a listing and a read is no fault, but Xlib's default
// handler would end the whole test program (seen as a time-out that names
// nothing). Those errors are passed over, as the helpers already take a
// failed read for a window that is gone; every other error is Xlib's own
// to report. A test that counts errors sets a handler of its own.
XErrorHandler g_xlibHandler = nullptr;
int PassOverGoneWindows(Display* display, XErrorEvent* error) {
  // Xlib ignores the value a handler returns. The call that met the error still reports failure
  // through its own result, and that is what the helpers test.
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return g_xlibHandler != nullptr ? g_xlibHandler(display, error) : 0;
}
// Initialising this constant installs the handler, so no test has to call anything. The handler
// counts for the whole process and each connection in it, and the previous one is kept so that
// other errors can be passed on.
const bool g_installed = [] {
  g_xlibHandler = XSetErrorHandler(PassOverGoneWindows);
  return true;
}();

}  // namespace

// Looks at the direct children of the root only, so a window that a window manager has put into a
// frame is not found here; FindNamed goes deeper. XQueryTree lists children from the bottom of the
// stack up, so of two viewable windows with one name the lower wins.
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
// The first window with this name below `window`, within `depth` levels;
// with `viewableOnly`, only one that is mapped and viewable.
Window FindBelow(Display* display, Window window, const std::string& name, int depth, bool viewableOnly) {
  // The window itself is tested before its children, and each child's whole subtree before the
  // next child. A depth of 0 tests this window alone; from the root, a depth of 4 reaches four
  // levels below it. A window with the right name that is not viewable does not end the search:
  // its children are still tried.
  char* title = nullptr;
  if (XFetchName(display, window, &title) != 0 && title != nullptr) {
    const bool match = name == title;
    XFree(title);
    XWindowAttributes attributes{};
    if (match && (!viewableOnly || (XGetWindowAttributes(display, window, &attributes) &&
                                    attributes.map_state == IsViewable))) {
      return window;
    }
  }
  if (depth == 0) return 0;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    found = FindBelow(display, children[i], name, depth - 1, viewableOnly);
  }
  if (children != nullptr) XFree(children);
  return found;
}
}  // namespace

Window FindNamed(Display* display, const std::string& name) {
  constexpr int kDepth = 4;
  return FindBelow(display, DefaultRootWindow(display), name, kDepth, true);
}

namespace {
const char* MapStateName(int state) {
  switch (state) {
    case IsViewable: return "viewable";
    case IsUnviewable: return "unviewable";
    default: return "unmapped";
  }
}
}  // namespace

std::string DescribeNamed(Display* display, const std::string& name) {
  // Unlike FindNamed this also accepts windows that are not viewable, since a window that was
  // never mapped is just what a failure message has to tell of.
  const Window window = FindBelow(display, DefaultRootWindow(display), name, 4, false);
  if (window == 0) return "no window named \"" + name + "\"";
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return "\"" + name + "\" gone";
  const Window top = TopLevelAncestor(display, window);
  std::string text = "\"" + name + "\" " + MapStateName(attributes.map_state) + " " +
                     std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
  // The window's own size is already in the text, so `attributes` can be filled again with the
  // frame's. If the window went in the meantime, `top` is 0, the second read fails and the frame
  // is left out.
  if (top == window) {
    text += ", a child of the root (no frame)";
  } else if (XGetWindowAttributes(display, top, &attributes) != 0) {
    text += ", in a frame " + std::string(MapStateName(attributes.map_state)) + " " +
            std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
  }
  const std::vector<long> state = LongValues(display, window, "WM_STATE");
  // The first value is the state itself: 1 for a normal window, 3 for an iconic one.
  text += state.empty() ? ", no WM_STATE" : ", WM_STATE " + std::to_string(state[0]);
  const std::vector<long> extents = LongValues(display, window, "_NET_FRAME_EXTENTS");
  if (extents.size() == 4) {
    text += ", frame extents " + std::to_string(extents[0]) + " " + std::to_string(extents[1]) + " " +
            std::to_string(extents[2]) + " " + std::to_string(extents[3]);
  }
  return text;
}

// Climbs parent by parent until the next step would be the root. The root has no parent, so it is
// returned as it is; a window that is gone gives 0.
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

// Reads at most 64 values; a longer property is cut off there. A property that is absent, or not
// of format 32, gives an empty list, as does a window that is gone.
std::vector<long> LongValues(Display* display, Window window, const char* property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands out format 32 data as an array of long, even where a long has 64 bits, so the
    // cast must be to long and not to a 32-bit type.
    if (format == 32) values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
  }
  return values;
}

std::vector<std::string> AtomNames(Display* display, Window window, const char* property) {
  std::vector<std::string> names;
  for (const long atom : LongValues(display, window, property)) {
    char* name = XGetAtomName(display, static_cast<Atom>(atom));
    // An atom without a name is skipped, so the list can be shorter than the property.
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
  // The position in the attributes is relative to the parent, which may be a frame. Translating
  // the window's own corner 0,0 gives its place on the root instead.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::vector<Rgb> ReadArea(Display* display, Drawable drawable, const Box& area) {
  std::vector<Rgb> pixels;
  // The area must lie within the drawable, and a window must be viewable: otherwise the server
  // answers BadMatch, which PassOverGoneWindows does not swallow.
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
        // XColor holds 16 bits a channel, and the shift keeps the upper eight: 0xffff becomes 255,
        // 0x8080 becomes 128.
        found = known.emplace(pixel, Rgb{color.red >> 8, color.green >> 8, color.blue >> 8}).first;
      }
      pixels.push_back(found->second);
    }
  }
  XDestroyImage(image);
  return pixels;
}

std::string WaitForWindowManager(Display* display, std::chrono::milliseconds timeout) {
  const Window root = DefaultRootWindow(display);
  // An ordinary window, not override-redirect, so that a running window manager gets its map
  // request and can frame it.
  const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
  XStoreName(display, probe, "window manager probe");
  XMapWindow(display, probe);
  const Atom nudge = XInternAtom(display, "_DALVANE_TEST_NUDGE", False);
  const bool framed = WaitUntil(timeout, [&] {
    // Openbox reads what arrives while it starts into its queue and then
    // sleeps until something else reaches it: a map request of that time
    // waits for good. A property change on the root, which it watches,
    // wakes it.
    long value = 0;
    XChangeProperty(display, root, nudge, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    XSync(display, False);
    // Both signs are needed: the frame shows that the window was taken over, WM_STATE that the
    // window manager has marked it as managed.
    return TopLevelAncestor(display, probe) != probe && !LongValues(display, probe, "WM_STATE").empty();
  });
  // The description has to be made before the probe is destroyed, or it could only say that there
  // is no such window.
  const std::string seen = framed ? "" : "the probe window: " + DescribeNamed(display, "window manager probe");
  XDestroyWindow(display, probe);
  XDeleteProperty(display, root, nudge);
  XSync(display, False);
  return seen;
}

Window FindShowWindow(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  const int screen = DefaultScreen(display);
  // Top of the stack first.
  for (unsigned i = count; i > 0 && found == 0; --i) {
    XWindowAttributes attributes{};
    // A window has to match the screen's width and height exactly, so smaller override-redirect
    // windows such as menus and tooltips above the show are passed by.
    if (XGetWindowAttributes(display, children[i - 1], &attributes) != 0 && attributes.map_state == IsViewable &&
        attributes.override_redirect && attributes.width == DisplayWidth(display, screen) &&
        attributes.height == DisplayHeight(display, screen)) {
      found = children[i - 1];
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::string WaitForShowPicture(Display* display, std::chrono::milliseconds timeout) {
  long lit = 0;
  bool window = false;
  const bool shown = WaitUntil(timeout, [&] {
    const Window show = FindShowWindow(display);
    // Kept outside the condition so that the last poll decides which of the two failure texts is
    // returned.
    window = show != 0;
    if (!window) return false;
    const Box area = RootGeometry(display, show);
    // One row is enough and keeps each poll cheap: for a window 768 high it is row 384, one pixel
    // high.
    const std::vector<Rgb> row = ReadArea(display, show, {0, area.height / 2, area.width, 1});
    lit = std::count_if(row.begin(), row.end(), [](const Rgb& c) { return c.red + c.green + c.blue > 0; });
    return lit > 0;
  });
  if (shown) return "";
  return window ? "the show's middle row stayed black" : "no show window covers the screen";
}

RequestRecorder::RequestRecorder(const std::string& displayName, XID resource, unsigned char requestType)
    : m_control(XOpenDisplay(displayName.c_str())),
      m_data(XOpenDisplay(displayName.c_str())),
      m_resource(resource),
      m_type(requestType) {
  int major = 0, minor = 0;
  // Two connections are needed because the one that delivers the records is taken up by them while
  // the context is enabled; the control connection stays free to create and stop it. Each early
  // return leaves m_started false, which Ready() reports.
  if (m_control == nullptr || m_data == nullptr || !XRecordQueryVersion(m_control, &major, &minor)) return;
  XRecordRange* range = XRecordAllocRange();
  if (range == nullptr) return;
  // First and last are the same, so the server records this one request type and no other.
  range->core_requests.first = range->core_requests.last = requestType;
  XRecordClientSpec clients = XRecordAllClients;
  m_context = XRecordCreateContext(m_control, XRecordFromServerTime, &clients, 1, &range, 1);
  XFree(range);
  XSync(m_control, False);
  if (m_context == 0 || !XRecordEnableContextAsync(m_data, m_context, OnData, reinterpret_cast<XPointer>(this))) {
    return;
  }
  // Recording has begun once the server says so; only then may the program start.
  WaitUntil(std::chrono::seconds(20), [&] {
    // OnData runs inside this call, on the calling thread, so m_started and m_times need no lock.
    XRecordProcessReplies(m_data);
    return m_started;
  });
}

RequestRecorder::~RequestRecorder() {
  if (m_context != 0) {
    // Recording is stopped over the control connection while the data connection is still open;
    // only then are the context freed and both connections closed.
    XRecordDisableContext(m_control, m_context);
    XSync(m_control, False);
    XRecordFreeContext(m_control, m_context);
  }
  if (m_data != nullptr) XCloseDisplay(m_data);
  if (m_control != nullptr) XCloseDisplay(m_control);
}

std::vector<unsigned long> RequestRecorder::Times() {
  // Everything sent before this call has reached the server, and its record us.
  XSync(m_control, False);
  if (m_data != nullptr) XRecordProcessReplies(m_data);
  return m_times;
}

void RequestRecorder::OnData(XPointer self, XRecordInterceptData* data) {
  auto* recorder = reinterpret_cast<RequestRecorder*>(self);
  if (data->category == XRecordStartOfData) recorder->m_started = true;
  // data_len counts units of four bytes, so 2 means that at least eight bytes are there: the
  // request's header, whose first byte is its type, and the id at offset 4 that is read below.
  if (data->category == XRecordFromClient && data->data_len >= 2 && data->data[0] == recorder->m_type) {
    std::uint32_t resource = 0;
    std::memcpy(&resource, data->data + 4, sizeof resource);
    if (resource == recorder->m_resource) recorder->m_times.push_back(data->server_time);
  }
  // Each record belongs to the callback, whatever its category, and has to be freed here even when
  // nothing in it was counted.
  XRecordFreeData(data);
}

void MovePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XSync(display, False);
}

void Click(Display* display, int x, int y) {
  // The motion goes first, so that the button is pressed at x, y and not where the pointer was.
  // The last argument is a delay in milliseconds, and CurrentTime is 0: no delay.
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
}

void PressKey(Display* display, unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  // Without the release the server would hold the key down and could repeat it. No modifier is
  // pressed, so a keysym that needs Shift would arrive as its key's unshifted one.
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
}

void TypeText(Display* display, const std::string& text) {
  for (const char c : text) {
    // Letters and digits are their own keysym names, but the hyphen's is "minus": "a-1" looks up
    // "a", "minus" and "1".
    const std::string name = c == '-' ? "minus" : std::string(1, c);
    PressKey(display, XStringToKeysym(name.c_str()));
  }
}

bool WindowShowsAListPicture(Display* display, Window window, int width, int height) {
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const auto at = [&](int x, int y) { return static_cast<core::Pixel>(XGetPixel(image, x, y)); };
  // `at` reads from the image on each call, so the image may be destroyed only after the
  // comparison has finished.
  const bool shown = ListPictureShown(at, width, height) != 0;
  XDestroyImage(image);
  return shown;
}

}  // namespace dalvane::e2e
