#include "saver/x11/Preview.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "saver/core/pictures/NearestColour.h"
#include "saver/core/startup/Preview.h"
#include "saver/x11/XErrorTrap.h"

namespace dalvane::x11 {
namespace {

// A window can be mapped inside a parent that is not: no event of ours says
// when the parent maps, so the state is asked again at this pace meanwhile.
constexpr int kRecheckMilliseconds = 100;

enum class WindowState { Viewable, NotYet, Gone };

WindowState StateOf(Display* display, Window target, XWindowAttributes& attributes) {
  XErrorTrap trap(display);
  const Status ok = XGetWindowAttributes(display, target, &attributes);
  if (trap.Failed() || ok == 0) return WindowState::Gone;
  return attributes.map_state == IsViewable ? WindowState::Viewable : WindowState::NotYet;
}

// Blocks on the connection until the target maps or goes, handling every
// event that arrives meanwhile.
WindowState WaitUntilViewable(Display* display, Window target, XWindowAttributes& attributes) {
  while (true) {
    const WindowState state = StateOf(display, target, attributes);
    if (state != WindowState::NotYet) return state;
    while (XPending(display) > 0) {
      XEvent event{};
      XNextEvent(display, &event);
      if (event.type == DestroyNotify && event.xdestroywindow.window == target) return WindowState::Gone;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, kRecheckMilliseconds);
  }
}

XColor ColourOf(std::uint32_t rgb) {
  XColor color{};
  color.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  color.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  color.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
  color.flags = DoRed | DoGreen | DoBlue;
  return color;
}

// The colours a full colormap holds, cell by cell, as 0xRRGGBB.
std::vector<std::uint32_t> HeldColours(Display* display, Colormap colormap, const Visual& visual) {
  std::vector<XColor> cells(static_cast<std::size_t>(std::max(visual.map_entries, 0)));
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i].pixel = i;
  XQueryColors(display, colormap, cells.data(), static_cast<int>(cells.size()));
  std::vector<std::uint32_t> colours;
  for (const XColor& cell : cells) {
    const std::uint32_t red = cell.red >> 8, green = cell.green >> 8, blue = cell.blue >> 8;
    colours.push_back(red << 16 | green << 8 | blue);
  }
  return colours;
}

// The picture's colours as pixel values of the window's visual. A colour
// the colormap refuses (a 256-colour display with its cells taken) gets the
// nearest one it holds, not black: shared where the cell allows it, so its
// owner cannot free it under the picture, else used as it stands.
std::vector<unsigned long> PixelsFor(Display* display, const XWindowAttributes& window,
                                     const resources::IndexedImage& picture) {
  std::vector<unsigned long> pixels(picture.palette.size());
  const Colormap colormap = window.colormap != None ? window.colormap : DefaultColormap(display, DefaultScreen(display));
  std::vector<std::uint32_t> held;  // read at the first refusal
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    XColor color = ColourOf(picture.palette[i]);
    if (XAllocColor(display, colormap, &color)) {
      pixels[i] = color.pixel;
      continue;
    }
    if (held.empty()) held = HeldColours(display, colormap, *window.visual);
    const std::optional<std::size_t> nearest = core::NearestColour(picture.palette[i], held);
    if (!nearest) {
      pixels[i] = BlackPixel(display, DefaultScreen(display));
      continue;
    }
    XColor cell = ColourOf(held[*nearest]);
    pixels[i] = XAllocColor(display, colormap, &cell) ? cell.pixel : *nearest;
  }
  return pixels;
}

// The top-left part of the picture that fits the window, as an image of the window's visual.
XImage* MakeImage(Display* display, const XWindowAttributes& window, const resources::IndexedImage& picture) {
  const int width = std::min(window.width, picture.width);
  const int height = std::min(window.height, picture.height);
  if (width <= 0 || height <= 0) return nullptr;
  XImage* image = XCreateImage(display, window.visual, static_cast<unsigned>(window.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) return nullptr;
  image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line) * height, 1));
  const std::vector<unsigned long> pixels = PixelsFor(display, window, picture);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t index = picture.indices[static_cast<std::size_t>(y) * picture.width + x];
      XPutPixel(image, x, y, index < pixels.size() ? pixels[index] : 0);
    }
  }
  return image;
}

// Where each colour's bits sit in a true-colour pixel.
int LowestBit(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

unsigned long Channel(std::uint8_t value, unsigned long mask) {
  const int shift = LowestBit(mask);
  return ((static_cast<unsigned long>(value) * (mask >> shift) + 127) / 255) << shift;
}

// A picture of the window's size in a true-colour visual's pixels.
XImage* MakeImage(Display* display, const XWindowAttributes& window, const core::Image& picture) {
  const Visual& visual = *window.visual;
  XImage* image = XCreateImage(display, window.visual, static_cast<unsigned>(window.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), 32, 0);
  if (image == nullptr) return nullptr;
  image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line) * picture.height, 1));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const core::Pixel p = picture.At(x, y);
      XPutPixel(image, x, y,
                Channel(core::RedOf(p), visual.red_mask) | Channel(core::GreenOf(p), visual.green_mask) |
                    Channel(core::BlueOf(p), visual.blue_mask));
    }
  }
  return image;
}

// The library's picture where the window can show it in its colours; a
// palette display gets the built-in picture.
XImage* PictureFor(Display* display, const XWindowAttributes& window, const resources::IndexedImage& picture,
                   const LibraryPicture& library) {
  if (library && window.visual->c_class == TrueColor) {
    if (const std::optional<core::Image> own = library(window.width, window.height)) {
      if (!own->Empty()) return MakeImage(display, window, *own);
    }
  }
  return MakeImage(display, window, picture);
}

bool CopyOnce(Display* display, Window target, XImage* image) {
  XErrorTrap trap(display);
  GC gc = XCreateGC(display, target, 0, nullptr);
  XPutImage(display, target, gc, image, 0, 0, 0, 0, static_cast<unsigned>(image->width),
            static_cast<unsigned>(image->height));
  XFreeGC(display, gc);
  return !trap.Failed();
}

std::string WindowText(Window target) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(target));
  return text;
}

// Another program's window, drawn into with images of its own visual.
class ForeignWindow final : public core::PreviewWindow {
 public:
  ForeignWindow(Display* display, Window target, const resources::IndexedImage& picture,
                const LibraryPicture& library)
      : m_display(display), m_target(target), m_picture(picture), m_library(library) {}
  ~ForeignWindow() override {
    if (m_image != nullptr) XDestroyImage(m_image);
  }
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  bool WaitUntilVisible() override {
    XWindowAttributes attributes{};
    if (WaitUntilViewable(m_display, m_target, attributes) == WindowState::Gone) return false;
    m_image = PictureFor(m_display, attributes, m_picture, m_library);
    return true;
  }
  // A window without room for a pixel gets nothing.
  bool Draw() override { return m_image == nullptr || CopyOnce(m_display, m_target, m_image); }
  void Wait(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }

 private:
  Display* m_display;
  Window m_target;
  const resources::IndexedImage& m_picture;
  const LibraryPicture& m_library;
  XImage* m_image = nullptr;
};

}  // namespace

PreviewResult RunPreview(Display* display, Window target, const resources::IndexedImage& picture,
                         const LibraryPicture& library) {
  {
    // Structure events tell us when the window maps or is destroyed.
    XErrorTrap trap(display);
    XSelectInput(display, target, StructureNotifyMask);
    if (trap.Failed()) return {1, "dalvane: window " + WindowText(target) + " does not exist"};
  }
  ForeignWindow window(display, target, picture, library);
  switch (core::RunPreview(window)) {
    case core::PreviewOutcome::Drawn:
      return {};
    case core::PreviewOutcome::GoneBeforeShown:
      return {1, "dalvane: window " + WindowText(target) + " went away before it was shown"};
    case core::PreviewOutcome::GoneWhileDrawn:
      break;
  }
  return {1, "dalvane: window " + WindowText(target) + " went away while being drawn into"};
}

}  // namespace dalvane::x11
