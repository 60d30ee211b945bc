/*
 * Draws a small password box over the show, in a subsurface centred on the primary output's
 * surface. The constructor sets up the surface and two shared-memory buffers. Each Draw repaints
 * the whole box into a buffer the compositor is not holding, attaches it and marks it held until
 * its release callback clears the mark. If the primary output cannot carry a box, no buffers are
 * made and Draw does nothing.
 */
#include "saver/wayland/PromptSurface.h"

#include <wayland-client.h>

#include <algorithm>

#include "viewporter-client-protocol.h"

namespace dalvane::wayland {
namespace {

constexpr int kWidth = 340, kHeight = 130;  // logical pixels
constexpr std::uint32_t kFace = 0xFFD4D0C8u, kField = 0xFFFFFFFFu, kInk = 0xFF000000u, kEdge = 0xFF808080u;
constexpr const char* kQuestion = "Enter your password to end the screen saver.";

// The right and bottom edges are exclusive, and the view's clip cuts the rectangle on all four
// sides.
void FillRect(const PixelView& view, const fx::Rect& r, std::uint32_t colour) {
  for (int y = std::max(r.top, view.clip.top); y < std::min(r.bottom, view.clip.bottom); ++y) {
    std::fill(view.At(std::max(r.left, view.clip.left), y), view.At(std::min(r.right, view.clip.right), y), colour);
  }
}

}  // namespace

PromptSurface::PromptSurface(WaylandShowWindow& window) : m_window(window) {
  OutputSurface* parent = window.PrimarySurface();
  const WaylandGlobals& globals = window.Globals();
  if (parent == nullptr || globals.subcompositor == nullptr || !parent->Configured()) return;
  // Rounded up, so the box is not drawn coarser than the output: 2880 pixels over 1920 logical
  // ones give (2880 + 1919) / 1920 = 2, and buffers of 680 by 260.
  m_scale = std::max(1, (parent->Area().Width() + parent->Logical().width - 1) / parent->Logical().width);
  m_surface = wl_compositor_create_surface(globals.compositor);
  m_subsurface = wl_subcompositor_get_subsurface(globals.subcompositor, m_surface, parent->Surface());
  wl_subsurface_set_position(m_subsurface, (parent->Logical().width - kWidth) / 2,
                             (parent->Logical().height - kHeight) / 2);
  // Desynchronised, the box's own commits show without waiting for the show's next frame.
  wl_subsurface_set_desync(m_subsurface);
  if (globals.viewporter != nullptr) {
    m_viewport = wp_viewporter_get_viewport(globals.viewporter, m_surface);
    wp_viewport_set_destination(m_viewport, kWidth, kHeight);
  } else {
    wl_surface_set_buffer_scale(m_surface, m_scale);
  }
  for (int i = 0; i < 2; ++i) {
    m_buffers[i] = ShmBuffer::Make(globals.shm, {kWidth * m_scale, kHeight * m_scale}, [this, i] { m_held[i] = false; });
  }
}

PromptSurface::~PromptSurface() {
  for (auto& buffer : m_buffers) buffer.reset();
  if (m_viewport != nullptr) wp_viewport_destroy(m_viewport);
  if (m_subsurface != nullptr) wl_subsurface_destroy(m_subsurface);
  if (m_surface != nullptr) wl_surface_destroy(m_surface);
  // The parent shows what lay under the box again at its next commit.
  if (OutputSurface* parent = m_window.PrimarySurface()) wl_surface_commit(parent->Surface());
}

void PromptSurface::Draw(std::size_t dots, const std::string& status) {
  if (!m_buffers[0] || !m_buffers[1]) return;
  // Dispatching runs the release callbacks that clear m_held; a lost connection ends the wait with
  // nothing drawn.
  while (m_held[0] && m_held[1]) {
    if (wl_display_dispatch(m_window.Globals().display) < 0) return;
  }
  const int free = m_held[0] ? 1 : 0;
  ShmBuffer& buffer = *m_buffers[free];
  const int s = m_scale;
  const PixelView view{buffer.Pixels(), kWidth * s, {0, 0}, {0, 0, kWidth * s, kHeight * s}};
  FillRect(view, view.clip, kEdge);
  // Inset by one logical pixel, so the edge colour beneath stays visible as a border.
  FillRect(view, {s, s, (kWidth - 1) * s, (kHeight - 1) * s}, kFace);
  TextRenderer& text = m_window.Text();
  text.Draw(view, {15 * s, 12 * s}, kQuestion, {"sans-serif:bold", 12 * s}, kInk);
  FillRect(view, {15 * s, 40 * s, (kWidth - 15) * s, 65 * s}, kField);
  text.Draw(view, {20 * s, 44 * s}, std::string(std::min<std::size_t>(dots, 40), '*'), {"sans-serif", 14 * s}, kInk);
  text.Draw(view, {15 * s, 98 * s}, status, {"sans-serif", 12 * s}, kInk);
  wl_surface_attach(m_surface, buffer.Buffer(), 0, 0);
  m_held[free] = true;
  wl_surface_damage_buffer(m_surface, 0, 0, kWidth * s, kHeight * s);
  wl_surface_commit(m_surface);
  // The position set in the constructor belongs to the parent's state, so it takes effect only
  // when the parent commits.
  if (OutputSurface* parent = m_window.PrimarySurface()) wl_surface_commit(parent->Surface());
  wl_display_flush(m_window.Globals().display);
}

}  // namespace dalvane::wayland
