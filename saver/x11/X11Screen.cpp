#include "saver/x11/X11Screen.h"

#include <X11/extensions/Xinerama.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "common/XResourceText.h"

namespace dalvane::x11 {

namespace {
constexpr int kDotsPerInchAtScaleOne = 96;
}  // namespace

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

X11Screen::~X11Screen() = default;

void X11Screen::Show(Window window, fx::Size size) {
  if (!m_window || m_window->Target() != window) m_window = std::make_unique<X11Surface>(m_display, window, size);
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
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, m_window->Target(), &attributes)) return attributes.depth == 8;
  }
  return DefaultDepth(m_display, DefaultScreen(m_display)) == 8;
}

int X11Screen::Scale() const { return ScaleForResources(XResourceManagerString(m_display)); }

void X11Screen::SetFrame(const core::Image* frame) {
  m_image = frame;
  if (frame == nullptr || frame->Empty()) {
    m_frame.reset();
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
  return X11Surface::Measure(text, font);
}

void X11Screen::DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) {
  if (m_window) m_window->DrawTextAt(text, font, at, colour);
}

}  // namespace dalvane::x11
