// The password prompt's box: a subsurface of the primary output's surface,
// centred, the core's box drawn at the output's own pixels.
#pragma once

#include <memory>
#include <string>

#include "saver/core/show/PasswordPrompt.h"
#include "saver/wayland/ShmBuffer.h"
#include "saver/wayland/WaylandShowWindow.h"

struct wl_surface;
struct wl_subsurface;
struct wp_viewport;

namespace dalvane::wayland {

class PromptSurface {
 public:
  explicit PromptSurface(WaylandShowWindow& window);
  ~PromptSurface();
  PromptSurface(const PromptSurface&) = delete;
  PromptSurface& operator=(const PromptSurface&) = delete;

  // The scale the box is drawn at: the output's.
  int Scale() const { return m_scale; }
  // Draws the prompt's box anew.
  void Draw(const core::PasswordPrompt& prompt);

 private:
  WaylandShowWindow& m_window;
  wl_surface* m_surface = nullptr;
  wl_subsurface* m_subsurface = nullptr;
  wp_viewport* m_viewport = nullptr;
  // Two, drawn whole by turns: never into the one the compositor holds.
  std::unique_ptr<ShmBuffer> m_buffers[2];
  bool m_held[2] = {false, false};
  int m_scale = 1;
};

}  // namespace dalvane::wayland
