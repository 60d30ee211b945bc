#include "saver/wayland/PromptSurface.h"

#include <wayland-client.h>

#include <algorithm>

#include "saver/wayland/PixelSurface.h"
#include "viewporter-client-protocol.h"

namespace dalvane::wayland {
namespace {
// The box's size in logical pixels.
const fx::Size kBox = core::PasswordPrompt::Size(1);
}  // namespace

PromptSurface::PromptSurface(WaylandShowWindow& window) : m_window(window) {
  OutputSurface* parent = window.PrimarySurface();
  const WaylandGlobals& globals = window.Globals();
  if (parent == nullptr || globals.subcompositor == nullptr || !parent->Configured()) return;
  m_scale = std::max(1, (parent->Area().Width() + parent->Logical().width - 1) / parent->Logical().width);
  m_surface = wl_compositor_create_surface(globals.compositor);
  m_subsurface = wl_subcompositor_get_subsurface(globals.subcompositor, m_surface, parent->Surface());
  wl_subsurface_set_position(m_subsurface, (parent->Logical().width - kBox.width) / 2,
                             (parent->Logical().height - kBox.height) / 2);
  wl_subsurface_set_desync(m_subsurface);
  if (globals.viewporter != nullptr) {
    m_viewport = wp_viewporter_get_viewport(globals.viewporter, m_surface);
    wp_viewport_set_destination(m_viewport, kBox.width, kBox.height);
  } else {
    wl_surface_set_buffer_scale(m_surface, m_scale);
  }
  for (int i = 0; i < 2; ++i) {
    m_buffers[i] = ShmBuffer::Make(globals.shm, {kBox.width * m_scale, kBox.height * m_scale}, [this, i] { m_held[i] = false; });
  }
}

PromptSurface::~PromptSurface() {
  for (auto& buffer : m_buffers) buffer.reset();
  if (m_viewport != nullptr) wp_viewport_destroy(m_viewport);
  if (m_subsurface != nullptr) wl_subsurface_destroy(m_subsurface);
  if (m_surface != nullptr) wl_surface_destroy(m_surface);
  // The box goes from the screen now: the parent shows what lay under it
  // again at this commit, not at the show's next drawing.
  if (OutputSurface* parent = m_window.PrimarySurface()) wl_surface_commit(parent->Surface());
  wl_display_flush(m_window.Globals().display);
}

void PromptSurface::Draw(const core::PasswordPrompt& prompt) {
  if (!m_buffers[0] || !m_buffers[1]) return;
  while (m_held[0] && m_held[1]) {
    if (wl_display_dispatch(m_window.Globals().display) < 0) return;
  }
  const int free = m_held[0] ? 1 : 0;
  ShmBuffer& buffer = *m_buffers[free];
  const fx::Size size = core::PasswordPrompt::Size(m_scale);
  PixelSurface surface({buffer.Pixels(), size.width, {0, 0}, {0, 0, size.width, size.height}}, m_window.Text());
  prompt.Draw(surface);
  wl_surface_attach(m_surface, buffer.Buffer(), 0, 0);
  m_held[free] = true;
  wl_surface_damage_buffer(m_surface, 0, 0, size.width, size.height);
  wl_surface_commit(m_surface);
  if (OutputSurface* parent = m_window.PrimarySurface()) wl_surface_commit(parent->Surface());
  wl_display_flush(m_window.Globals().display);
}

}  // namespace dalvane::wayland
