// The compositor's global objects the show binds once, by interface.
#pragma once

#include <cstdint>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_subcompositor;
struct wl_shm;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct ext_session_lock_manager_v1;
struct xdg_wm_base;

namespace dalvane::wayland {

struct WaylandGlobals {
  wl_display* display = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  zxdg_output_manager_v1* outputManager = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
  ext_session_lock_manager_v1* sessionLock = nullptr;
  // Windows, for the full-screen show where there is no layer shell; its pings are answered.
  xdg_wm_base* wmBase = nullptr;

  // Binds the global if it is one of these; false otherwise.
  bool Bind(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
  void Destroy();
};

// Whether the compositor on WAYLAND_DISPLAY offers a shell the show can use
// (layer shell, or windows it can make full screen); false when there is no
// compositor to ask.
bool CompositorOffersShowShell();

}  // namespace dalvane::wayland
