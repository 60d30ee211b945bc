/*
 * Shows pictures through a frame Pixmap on the server and draws text and fills on a window.
 * SetFrame sizes the Pixmap for an image and FrameChanged uploads the changed areas of it;
 * DrawView instead has XRender scale a kept server copy of a photo into the same Pixmap. SetFrame
 * must therefore come before either has an effect, and Show before clips, fills and text reach a
 * window.
 */
#include "saver/x11/X11Screen.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "common/XResourceText.h"

namespace dalvane::x11 {

namespace {
constexpr int kDotsPerInchAtScaleOne = 96;
}  // namespace

// The whole value must parse as a positive number, otherwise the scale is 1; "96dpi" is turned
// down for its tail. The quotient is rounded and held to 1 to 8: 120 gives 1.25 and so 1, 144
// gives 1.5 and so 2.
int ScaleForResources(const char* resources) {
  if (resources == nullptr) return 1;
  const std::optional<std::string> dpi = common::ResourceValue(resources, "Xft.dpi");
  if (!dpi) return 1;
  double value = 0;
  const auto [end, error] = std::from_chars(dpi->data(), dpi->data() + dpi->size(), value);
  if (error != std::errc() || end != dpi->data() + dpi->size() || !(value > 0)) return 1;
  return std::clamp(static_cast<int>(std::lround(value / kDotsPerInchAtScaleOne)), 1, 8);
}

X11Screen::X11Screen(Display* display, fx::Size size, bool monitors)
    : m_display(display), m_size(size), m_monitors(monitors) {}

X11Screen::~X11Screen() { ReleaseServerPhotos(); }

// The XRender pictures are bare ids with no owner to free them, and they go before the Pixmaps
// they were made over. Zeroing m_framePicture keeps a second call from freeing it again and makes
// DrawView create a new one.
void X11Screen::ReleaseServerPhotos() {
  for (ServerPhoto& photo : m_photos) {
    if (photo.picture != 0) XRenderFreePicture(m_display, photo.picture);
  }
  m_photos.clear();
  if (m_framePicture != 0) XRenderFreePicture(m_display, m_framePicture);
  m_framePicture = 0;
}

void X11Screen::Show(Window window, fx::Size size) {
  if (!m_window || m_window->Target() != window) m_window = std::make_unique<X11Surface>(m_display, window, size, m_text);
  m_window->SetShown(true);
  Resize(size);
}

void X11Screen::Resize(fx::Size size) {
  m_size = size;
  if (m_window) m_window->Resize(size);
}

core::MonitorSet X11Screen::Monitors() const {
  core::MonitorSet set;
  if (!m_monitors || !XineramaIsActive(m_display)) return set;
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(m_display, &count);
  for (int i = 0; i < count; ++i) {
    const XineramaScreenInfo& s = screens[i];
    set.monitors.push_back({s.x_org, s.y_org, s.x_org + s.width, s.y_org + s.height});
  }
  if (screens != nullptr) XFree(screens);
  // On RandR servers Xinerama lists the primary monitor first.
  set.primary = 0;
  return set;
}

bool X11Screen::IsEightBit() const {
  if (m_window) {
    // The window's own depth counts, as it can differ from the default screen's; that one serves
    // only without a window or when the query fails.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, m_window->Target(), &attributes)) return attributes.depth == 8;
  }
  return DefaultDepth(m_display, DefaultScreen(m_display)) == 8;
}

int X11Screen::Scale() const { return ScaleForResources(XResourceManagerString(m_display)); }

void X11Screen::SetFrame(const core::Image* frame) {
  // Only the pointer is kept, and FrameChanged reads through it, so the image must stay alive
  // until the next SetFrame.
  m_image = frame;
  // The pictures over the frame Pixmap go with it.
  if (m_framePicture != 0) XRenderFreePicture(m_display, m_framePicture);
  m_framePicture = 0;
  if (frame == nullptr || frame->Empty()) {
    m_frame.reset();
    ReleaseServerPhotos();
    return;
  }
  const fx::Rect area = m_frame ? m_frame->Canvas().ClipRect() : fx::Rect{};
  if (!m_frame || area.Width() != frame->width || area.Height() != frame->height) {
    // The old Pixmap goes first: two whole frames at once would double the peak.
    m_frame.reset();
    m_frame = std::make_unique<FramePixmap>(m_display, DefaultRootWindow(m_display), frame->width, frame->height);
  }
}

void X11Screen::FrameChanged(const fx::Rect& area) {
  if (m_frame && m_image != nullptr) m_frame->Upload(*m_image, area);
}

void X11Screen::Clip(std::optional<fx::Rect> area) {
  if (m_window) m_window->Clip(area);
}

void X11Screen::Fill(const fx::Rect& area, core::Colour colour) {
  if (m_window) m_window->Fill(area, colour);
}

core::TextExtent X11Screen::MeasureText(std::string_view text, const core::Font& font) {
  return m_text.Measure(text, font);
}

void X11Screen::DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) {
  if (m_window) m_window->DrawTextAt(text, font, at, colour);
}

namespace {
// The photos kept on the server at once: those of one monitor's pair and
// those fading out beside them, on a few monitors.
constexpr std::size_t kMostServerPhotos = 6;
}  // namespace

X11Screen::ServerPhoto* X11Screen::ServerCopyOf(const std::shared_ptr<const core::Image>& photo) {
  for (ServerPhoto& kept : m_photos) {
    // The weak pointer does not keep the photo alive. An expired one locks to null, which cannot
    // equal photo, since DrawView turns null away first.
    if (kept.photo.lock() == photo) return &kept;
  }
  // Those no longer alive go first; then the oldest.
  std::erase_if(m_photos, [this](ServerPhoto& kept) {
    if (!kept.photo.expired()) return false;
    if (kept.picture != 0) XRenderFreePicture(m_display, kept.picture);
    return true;
  });
  if (m_photos.size() >= kMostServerPhotos) {
    if (m_photos.front().picture != 0) XRenderFreePicture(m_display, m_photos.front().picture);
    m_photos.erase(m_photos.begin());
  }
  const Visual* visual = DefaultVisual(m_display, DefaultScreen(m_display));
  XRenderPictFormat* format = XRenderFindVisualFormat(m_display, const_cast<Visual*>(visual));
  if (format == nullptr) return nullptr;
  ServerPhoto kept;
  kept.photo = photo;
  kept.pixmap = std::make_unique<FramePixmap>(m_display, DefaultRootWindow(m_display), photo->width, photo->height);
  kept.pixmap->Upload(*photo, photo->Bounds());
  XRenderPictureAttributes attributes{};
  // Sampling past the photo's edge repeats its edge pixels; without this the bilinear filter would
  // mix in transparent black there.
  attributes.repeat = RepeatPad;
  kept.picture = XRenderCreatePicture(m_display, kept.pixmap->Canvas().Target(), format, CPRepeat, &attributes);
  XRenderSetPictureFilter(m_display, kept.picture, FilterBilinear, nullptr, 0);
  m_photos.push_back(std::move(kept));
  // The pointer leads into m_photos and holds only until the vector next changes.
  return &m_photos.back();
}

// False means that nothing was drawn. A lack of XRender or of a format is remembered in
// m_viewsFailed, so later calls give up at once; a missing frame, an empty photo or an 8-bit
// screen is checked afresh each time.
bool X11Screen::DrawView(const std::shared_ptr<const core::Image>& photo, const core::ViewRect& view,
                         const fx::Rect& place, const fx::Rect& clip) {
  if (m_viewsFailed || !m_frame || !photo || photo->Empty() || IsEightBit()) return false;
  int eventBase = 0, errorBase = 0;
  XRenderPictFormat* format = nullptr;
  if (m_framePicture == 0) {
    if (XRenderQueryExtension(m_display, &eventBase, &errorBase) == False ||
        (format = XRenderFindVisualFormat(m_display, DefaultVisual(m_display, DefaultScreen(m_display)))) == nullptr) {
      m_viewsFailed = true;
      return false;
    }
    m_framePicture = XRenderCreatePicture(m_display, m_frame->Canvas().Target(), format, 0, nullptr);
  }
  ServerPhoto* kept = ServerCopyOf(photo);
  if (kept == nullptr) {
    m_viewsFailed = true;
    return false;
  }
  const fx::Rect cut = fx::Intersection(fx::Intersection(place, clip), m_frame->Canvas().ClipRect());
  if (cut.Empty()) return true;
  // The place's point (x, y) samples the photo at view + (x, y) * scale, as
  // the show's own renderers do: the composite starts its source at the
  // cut's corner within the place.
  XTransform transform{};
  // The matrix takes place coordinates to photo coordinates. With a view 1600 wide at left 100 and
  // a place 800 wide the scale is 2; if the cut starts 40 right of the place's left edge, the
  // composite's source x is 40 and samples 100 + 40 * 2 = 180.
  transform.matrix[0][0] = XDoubleToFixed(view.width / place.Width());
  transform.matrix[0][2] = XDoubleToFixed(view.left);
  transform.matrix[1][1] = XDoubleToFixed(view.height / place.Height());
  transform.matrix[1][2] = XDoubleToFixed(view.top);
  transform.matrix[2][2] = XDoubleToFixed(1);
  XRenderSetPictureTransform(m_display, kept->picture, &transform);
  XRenderComposite(m_display, PictOpSrc, kept->picture, 0, m_framePicture, cut.left - place.left, cut.top - place.top,
                   0, 0, cut.left, cut.top, static_cast<unsigned>(cut.Width()), static_cast<unsigned>(cut.Height()));
  return true;
}

}  // namespace dalvane::x11
