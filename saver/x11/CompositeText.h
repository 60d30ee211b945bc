// Lays a line of the show's text over an X window or pixmap with XRender:
// the server blends the rasterizer's bitmap as the Wayland screens blend it
// over their buffers, on a true-colour display and on a 256-colour one alike.
#pragma once

// Our own headers come before Xlib's: X.h defines macros such as None and
// Below that would otherwise rewrite names in them.
#include "saver/posix/TextBitmap.h"

#include <X11/Xlib.h>

namespace dalvane::x11 {

// Composites `text` over `drawable` with the line's top-left corner at
// `lineTopLeft`, changing only pixels inside `clip` (the drawable's
// coordinates). `visual` says what the drawable's pixels are: a window's own
// visual, or for a pixmap the visual of the window it is copied to. On a
// 256-colour visual the server puts each blended pixel in the nearest
// colour of the colour cube XRender keeps in the default colormap. False,
// with nothing drawn, where the server has no XRender or no format for the
// visual; true when the text is drawn or there is nothing to draw.
bool CompositeText(Display* display, Drawable drawable, Visual* visual, const posix::TextBitmap& text,
                   fx::Point lineTopLeft, const fx::Rect& clip);

}  // namespace dalvane::x11
