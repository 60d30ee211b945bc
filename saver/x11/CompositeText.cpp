/*
 * Blends one rasterized line of text onto an X drawable on the server side. The part of the bitmap
 * inside the clip is copied into a temporary 32-bit pixmap, which XRender then composites over the
 * target. Both picture formats are looked up before anything is created, so the early returns
 * leave nothing to free, and the pictures, GC and pixmap last only for the call.
 */
#include "saver/x11/CompositeText.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

#include <bit>

namespace dalvane::x11 {

bool CompositeText(Display* display, Drawable drawable, Visual* visual, const posix::TextBitmap& text,
                   fx::Point lineTopLeft, const fx::Rect& clip) {
  int eventBase = 0, errorBase = 0;
  if (XRenderQueryExtension(display, &eventBase, &errorBase) == False) return false;
  XRenderPictFormat* targetFormat = XRenderFindVisualFormat(display, visual);
  XRenderPictFormat* inkFormat = XRenderFindStandardFormat(display, PictStandardARGB32);
  if (targetFormat == nullptr || inkFormat == nullptr) return false;
  const fx::Rect ink = posix::InkArea(text, lineTopLeft);
  const fx::Rect area = fx::Intersection(ink, clip);
  if (area.Empty()) return true;

  // Only the part inside the clip goes to the server.
  const int width = area.Width(), height = area.Height();
  // The depth of 32 has to match the ARGB32 format used below, or the server refuses to make a
  // picture of the pixmap.
  const Pixmap pixmap = XCreatePixmap(display, drawable, static_cast<unsigned>(width), static_cast<unsigned>(height), 32);
  const GC gc = XCreateGC(display, pixmap, 0, nullptr);
  // Points at the first visible pixel, while rows keep the full bitmap's stride: in a bitmap 200
  // wide with 3 rows and 5 columns clipped off, that is word 3 * 200 + 5 = 605.
  const std::uint32_t* first = text.pixels.data() + static_cast<std::ptrdiff_t>(area.top - ink.top) * text.width +
                               (area.left - ink.left);
  XImage* image = XCreateImage(display, nullptr, 32, ZPixmap, 0,
                               const_cast<char*>(reinterpret_cast<const char*>(first)), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, text.width * 4);
  // The words are in this machine's byte order; Xlib swaps them for a server of the other.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
  image->data = nullptr;  // the bitmap's own words, not Xlib's to free
  XDestroyImage(image);

  const Picture source = XRenderCreatePicture(display, pixmap, inkFormat, 0, nullptr);
  const Picture target = XRenderCreatePicture(display, drawable, targetFormat, 0, nullptr);
  XRenderComposite(display, PictOpOver, source, 0, target, 0, 0, 0, 0, area.left, area.top,
                   static_cast<unsigned>(width), static_cast<unsigned>(height));
  XRenderFreePicture(display, target);
  XRenderFreePicture(display, source);
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
  return true;
}

}  // namespace dalvane::x11
