#include "saver/x11/X11Canvas.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "saver/x11/XErrorTrap.h"

namespace dalvane::x11 {

DrawableCanvas::DrawableCanvas(Display* display, Drawable drawable, int width, int height)
    : m_display(display), m_drawable(drawable), m_width(width), m_height(height) {
  XGCValues values{};
  values.graphics_exposures = False;
  values.foreground = BlackPixel(display, DefaultScreen(display));
  m_gc = XCreateGC(display, drawable, GCGraphicsExposures | GCForeground, &values);
}

DrawableCanvas::~DrawableCanvas() { XFreeGC(m_display, m_gc); }

void DrawableCanvas::Resize(int width, int height) {
  m_width = width;
  m_height = height;
}

void DrawableCanvas::Clip(std::optional<fx::Rect> area) {
  if (!area) {
    XSetClipMask(m_display, m_gc, None);
    return;
  }
  XRectangle rect{static_cast<short>(area->left), static_cast<short>(area->top),
                  static_cast<unsigned short>(std::max(0, area->Width())),
                  static_cast<unsigned short>(std::max(0, area->Height()))};
  XSetClipRectangles(m_display, m_gc, 0, 0, &rect, 1, Unsorted);
}

namespace {
bool IsStandardTrueColor(const Visual* visual, int depth) {
  return (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
         visual->blue_mask == 0x0000FF;
}

// The pixel value of a colour on the default visual: the colour itself on
// the usual true-colour visual, else what the colormap gives for it.
unsigned long PixelFor(Display* display, std::uint32_t colour) {
  const int screen = DefaultScreen(display);
  if (colour == 0) return BlackPixel(display, screen);
  if (IsStandardTrueColor(DefaultVisual(display, screen), DefaultDepth(display, screen))) return colour;
  XColor wanted{};
  wanted.red = static_cast<unsigned short>(((colour >> 16) & 0xFF) * 0x101);
  wanted.green = static_cast<unsigned short>(((colour >> 8) & 0xFF) * 0x101);
  wanted.blue = static_cast<unsigned short>((colour & 0xFF) * 0x101);
  if (XAllocColor(display, DefaultColormap(display, screen), &wanted)) return wanted.pixel;
  return WhitePixel(display, screen);
}
}  // namespace

void DrawableCanvas::Fill(const fx::Rect& area, std::uint32_t colour) {
  if (area.Empty()) return;
  // Set each time: text drawing may share this context and leave its colour in it.
  XSetForeground(m_display, m_gc, PixelFor(m_display, colour));
  XFillRectangle(m_display, m_drawable, m_gc, area.left, area.top,
                 static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()));
}

void DrawableCanvas::CopyRect(const fx::Rect& dst, const fx::Canvas& source, const fx::Rect& srcRect) {
  const auto& from = static_cast<const DrawableCanvas&>(source);
  if (dst.Empty() || srcRect.Empty()) return;
  // The server clips whatever lies outside either drawable.
  if (dst.Width() == srcRect.Width() && dst.Height() == srcRect.Height()) {
    XCopyArea(m_display, from.m_drawable, m_drawable, m_gc, srcRect.left, srcRect.top,
              static_cast<unsigned>(dst.Width()), static_cast<unsigned>(dst.Height()), dst.left, dst.top);
    return;
  }
  // Only the height differs in the show's one stretching copy; a width
  // difference is cut to the narrower of the two.
  const unsigned width = static_cast<unsigned>(std::min(dst.Width(), srcRect.Width()));
  const long dstHeight = dst.Height();
  const long srcHeight = srcRect.Height();
  for (long row = 0; row < dstHeight; ++row) {
    const int y = dst.top + static_cast<int>(row);
    if (y < 0 || y >= m_height) continue;
    const int sourceY = srcRect.top + static_cast<int>(row * srcHeight / dstHeight);
    XCopyArea(m_display, from.m_drawable, m_drawable, m_gc, srcRect.left, sourceY, width, 1, dst.left, y);
  }
}

// Two bands of frame rows in one shared segment: while the server reads one
// band into the Pixmap, the next is copied into the other. A whole frame's
// segment would double the show's memory and cost as much again to touch.
// Each band costs a round trip to the server, and each page of the segment
// a fault on either side when first used: at 256 KB (34 rows of a
// 1920-pixel frame) the first upload, the one the user waits for, is done
// soonest; later uploads find the pages mapped and pay only the round trips.
struct FramePixmap::SharedBands {
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  int bandRows = 0;
};

namespace {
constexpr std::size_t kSharedBandBytes = std::size_t{256} * 1024;
}  // namespace

FramePixmap::FramePixmap(Display* display, Window window, int width, int height)
    : m_display(display),
      m_pixmap(XCreatePixmap(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                             static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))))),
      m_canvas(display, m_pixmap, width, height),
      m_depth(DefaultDepth(display, DefaultScreen(display))),
      m_visual(DefaultVisual(display, DefaultScreen(display))) {
  m_canvas.Fill({0, 0, width, height}, 0);
  // Sent at once: the server touches the new Pixmap's memory for the first
  // time while the picture that goes into it is decoded.
  XFlush(display);
}

FramePixmap::~FramePixmap() {
  ReleaseSharedBands();
  XFreePixmap(m_display, m_pixmap);
}

void FramePixmap::ReleaseSharedBands() {
  if (m_shared == nullptr) return;
  {
    // A server that has lost the segment refuses the detach: nothing to undo.
    XErrorTrap trap(m_display);
    XShmDetach(m_display, &m_shared->info);
    trap.Failed();
  }
  m_shared->image->data = nullptr;
  XDestroyImage(m_shared->image);
  shmdt(m_shared->info.shmaddr);
  delete m_shared;
  m_shared = nullptr;
}

namespace {
bool ServerIsLocal(Display* display) {
  const char* name = DisplayString(display);
  return name != nullptr && name[0] == ':';
}
}  // namespace

void FramePixmap::Upload(const core::Image& frame, const fx::Rect& changed) {
  const fx::Rect whole = m_canvas.ClipRect();
  if (frame.width != whole.Width() || frame.height != whole.Height()) return;
  const fx::Rect area = fx::Intersection(changed, whole);
  if (area.Empty()) return;
  // A palette display shows no pictures; its frame only ever holds black.
  if (m_depth <= 8) {
    m_canvas.Fill(area, 0);
    return;
  }
  if (IsStandardTrueColor(m_visual, m_depth) && UploadShared(frame, area)) return;
  UploadConverted(frame, area);
}

FramePixmap::SharedBands* FramePixmap::MakeSharedBands(int width, int height) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(core::Pixel);
  const int bandRows = std::clamp(static_cast<int>(kSharedBandBytes / rowBytes), 1, height);
  auto shared = std::make_unique<SharedBands>();
  shared->bandRows = bandRows;
  shared->image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr,
                                  &shared->info, static_cast<unsigned>(width), static_cast<unsigned>(2 * bandRows));
  if (shared->image == nullptr) return nullptr;
  if (shared->image->bits_per_pixel != 32) {
    XDestroyImage(shared->image);
    return nullptr;
  }
  const std::size_t bytes = static_cast<std::size_t>(shared->image->bytes_per_line) * 2 * bandRows;
  shared->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* address = shared->info.shmid >= 0 ? shmat(shared->info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (address == reinterpret_cast<void*>(-1)) {
    if (shared->info.shmid >= 0) shmctl(shared->info.shmid, IPC_RMID, nullptr);
    XDestroyImage(shared->image);
    return nullptr;
  }
  shared->info.shmaddr = shared->image->data = static_cast<char*>(address);
  shared->info.readOnly = False;
  bool attached = false;
  {
    // The server says no only later, in an error: a server in another IPC
    // namespace (a container sharing the X socket) or running as another
    // user cannot see the segment. Asked and checked here, so the frame
    // goes the plain way rather than into a segment the server never reads.
    XErrorTrap trap(m_display);
    attached = XShmAttach(m_display, &shared->info) != 0;
    XFlush(m_display);
#ifdef MADV_POPULATE_WRITE
    // The segment's pages, mapped in one call while the server attaches it:
    // taken one fault at a time they cost more than the copies into them.
    madvise(address, bytes, MADV_POPULATE_WRITE);
#endif
    attached = !trap.Failed() && attached;
  }
  // Marked for removal now, so the segment goes away with the last detach.
  shmctl(shared->info.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(address);
    shared->image->data = nullptr;
    XDestroyImage(shared->image);
    return nullptr;
  }
  return shared.release();
}

bool FramePixmap::UploadShared(const core::Image& frame, const fx::Rect& area) {
  if (m_sharedFailed || !ServerIsLocal(m_display) || !XShmQueryExtension(m_display)) {
    m_sharedFailed = true;
    return false;
  }
  if (m_shared == nullptr) m_shared = MakeSharedBands(frame.width, frame.height);
  if (m_shared == nullptr) {
    m_sharedFailed = true;
    return false;
  }
  // A segment the server lets go of later (BadShmSeg) sends this frame and
  // every later one the plain way.
  XErrorTrap trap(m_display);
  XImage* image = m_shared->image;
  const int bandRows = m_shared->bandRows;
  const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * sizeof(core::Pixel);
  for (int top = area.top, band = 0; top < area.bottom; top += bandRows, band ^= 1) {
    const int rows = std::min(bandRows, area.bottom - top);
    const int imageTop = band * bandRows;
    // The last put from this half came two bands ago; the previous band's
    // sync has seen it done, so the copy overlaps only the other half's put.
    for (int y = 0; y < rows; ++y) {
      std::memcpy(image->data + static_cast<std::size_t>(imageTop + y) * image->bytes_per_line,
                  frame.Row(top + y) + area.left, rowBytes);
    }
    XSync(m_display, False);
    XShmPutImage(m_display, m_pixmap, m_canvas.Context(), image, 0, imageTop, area.left, top,
                 static_cast<unsigned>(area.Width()), static_cast<unsigned>(rows), False);
    // Sent now, so the server reads this band while the next one is copied.
    XFlush(m_display);
  }
  // The next upload writes into the segment again: the server must have
  // read it, which the trap's sync makes sure of.
  if (!trap.Failed()) return true;
  ReleaseSharedBands();
  m_sharedFailed = true;
  return false;
}

void FramePixmap::UploadConverted(const core::Image& frame, const fx::Rect& area) {
  // Band by band, so a remote server or an odd visual never needs a second full frame.
  constexpr int kBandRows = 64;
  const int width = area.Width();
  for (int top = area.top; top < area.bottom; top += kBandRows) {
    const int rows = std::min(kBandRows, area.bottom - top);
    XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(rows), 32, 0);
    if (image == nullptr) return;
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * rows));
    if (image->data == nullptr) {
      XDestroyImage(image);
      return;
    }
    const bool direct = IsStandardTrueColor(m_visual, m_depth) && image->bits_per_pixel == 32 &&
                        image->byte_order == LSBFirst;
    for (int y = 0; y < rows; ++y) {
      const core::Pixel* row = frame.Row(top + y) + area.left;
      if (direct) {
        std::memcpy(image->data + static_cast<std::size_t>(y) * image->bytes_per_line, row,
                    static_cast<std::size_t>(width) * sizeof(core::Pixel));
        continue;
      }
      for (int x = 0; x < width; ++x) {
        const auto scale = [](unsigned long mask, std::uint8_t value) -> unsigned long {
          if (mask == 0) return 0;
          int shift = 0;
          while (((mask >> shift) & 1) == 0) ++shift;
          const unsigned long max = mask >> shift;
          return ((value * max + 127) / 255) << shift;
        };
        const core::Pixel p = row[x];
        XPutPixel(image, x, y,
                  scale(m_visual->red_mask, core::RedOf(p)) | scale(m_visual->green_mask, core::GreenOf(p)) |
                      scale(m_visual->blue_mask, core::BlueOf(p)));
      }
    }
    XPutImage(m_display, m_pixmap, m_canvas.Context(), image, 0, 0, area.left, top, static_cast<unsigned>(width),
              static_cast<unsigned>(rows));
    XDestroyImage(image);  // frees the data too
  }
}

}  // namespace dalvane::x11
