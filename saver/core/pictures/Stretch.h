// Composing a decoded picture into the screen-sized frame: the picture
// rectangle and a nearest-pixel stretch into it.
#pragma once

#include "effects/Canvas.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::core {

// (height - Trunc(width * 0.75)) div 2: the rows between the screen's top
// edge and a 4:3 picture as wide as the screen, centred. Positive (black
// bands) on a screen taller than 4:3, negative (rows cut off) on a flatter
// one, so the picture keeps its shape on every screen.
int VerticalOffset(int width, int height);

// The rectangle every picture is stretched to: the full width, and the height
// less VerticalOffset at the top and at the bottom.
fx::Rect PictureRect(int width, int height);

// The same for one area of the frame (a monitor), in the frame's coordinates.
fx::Rect PictureRectIn(const fx::Rect& area);

// Draws the whole picture scaled onto the whole of dst. dst may reach beyond
// the frame, or beyond clip; the parts outside are cut off. Pixels of the
// frame outside dst are left as they are.
void StretchInto(Image& frame, const Image& picture, const fx::Rect& dst);
void StretchInto(Image& frame, const Image& picture, const fx::Rect& dst, const fx::Rect& clip);

// Stretches the picture into the PictureRect of one area of the frame (a
// monitor's part of it); the rest of the area, or all of it for an empty
// picture, becomes black. Nothing outside the area is touched.
void ComposeInto(Image& frame, const Image& picture, const fx::Rect& area);

// The same with the whole frame as the area.
void ComposeFrame(Image& frame, const Image& picture);

}  // namespace dalvane::core
