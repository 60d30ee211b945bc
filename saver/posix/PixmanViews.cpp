#include "saver/posix/PixmanViews.h"

#include <pixman.h>

#include <algorithm>
#include <memory>

#include "saver/core/motion/ViewRender.h"

namespace dalvane::posix {

namespace {

struct Unref {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, Unref>;

// pixman reads and writes the pixels where they are; it never keeps them.
pixman_image_t* Wrap(const core::Image& image, pixman_format_code_t format) {
  return pixman_image_create_bits(format, image.width, image.height, const_cast<core::Pixel*>(image.pixels.data()),
                                  image.width * static_cast<int>(sizeof(core::Pixel)));
}

}  // namespace

void DrawViewWithPixman(const core::Image& photo, const core::ViewRect& view, core::Image& frame,
                        const fx::Rect& place, const fx::Rect& clip, int alpha) {
  const fx::Rect cut = fx::Intersection(fx::Intersection(place, clip), frame.Bounds());
  if (cut.Empty() || photo.Empty() || view.width <= 0 || view.height <= 0 || alpha <= 0) return;
  // The photo's pixels carry no alpha of their own; the frame's come out opaque.
  const PixmanImage source(Wrap(photo, PIXMAN_x8r8g8b8));
  const PixmanImage target(Wrap(frame, PIXMAN_a8r8g8b8));
  if (!source || !target) return;
  // The point of the place (x, y) samples the photo at view + (x, y) * scale:
  // the composite below starts its source at the cut's corner within the place.
  pixman_transform_t transform{};
  transform.matrix[0][0] = pixman_double_to_fixed(view.width / place.Width());
  transform.matrix[0][2] = pixman_double_to_fixed(view.left);
  transform.matrix[1][1] = pixman_double_to_fixed(view.height / place.Height());
  transform.matrix[1][2] = pixman_double_to_fixed(view.top);
  transform.matrix[2][2] = pixman_fixed_1;
  pixman_image_set_transform(source.get(), &transform);
  pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
  PixmanImage mask;
  if (alpha < core::kOpaqueAlpha) {
    const pixman_color_t opacity{0, 0, 0, static_cast<std::uint16_t>(std::min(alpha * 256, 0xFFFF))};
    mask.reset(pixman_image_create_solid_fill(&opacity));
  }
  pixman_image_composite32(mask ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, source.get(), mask.get(), target.get(),
                           cut.left - place.left, cut.top - place.top, 0, 0, cut.left, cut.top, cut.Width(),
                           cut.Height());
}

}  // namespace dalvane::posix
