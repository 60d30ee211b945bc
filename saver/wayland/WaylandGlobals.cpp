/*
 * Binds the compositor's globals as the registry announces them and destroys them again. Bind
 * compares the interface name with those the show knows and fills the matching slot; Destroy
 * empties the slots. Apart from that, CompositorOffersShowShell asks the same registry over a
 * short connection of its own and binds nothing.
 */
#include "saver/wayland/WaylandGlobals.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "ext-session-lock-v1-client-protocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace dalvane::wayland {
namespace {

// The first global of a kind is kept and later ones are ignored. The version is the lower of the
// two, since binding above what is offered is a protocol error: offered 6 and wanted 4 binds 4,
// offered 3 binds 3.
template <typename T>
void BindTo(T*& slot, wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
            std::uint32_t wanted) {
  if (slot == nullptr) slot = static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// A client that does not answer is marked as hanging (and its windows greyed).
void AnswerPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

}  // namespace

// True means the interface is known, even when its slot was already filled and nothing new was
// bound.
bool WaylandGlobals::Bind(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  const auto is = [interface](const wl_interface& known) { return std::strcmp(interface, known.name) == 0; };
  if (is(wl_compositor_interface)) {
    BindTo(compositor, registry, name, &wl_compositor_interface, version, 4);
  } else if (is(wl_subcompositor_interface)) {
    BindTo(subcompositor, registry, name, &wl_subcompositor_interface, version, 1);
  } else if (is(wl_shm_interface)) {
    BindTo(shm, registry, name, &wl_shm_interface, version, 1);
  } else if (is(zwlr_layer_shell_v1_interface)) {
    BindTo(layerShell, registry, name, &zwlr_layer_shell_v1_interface, version, 1);
  } else if (is(zxdg_output_manager_v1_interface)) {
    BindTo(outputManager, registry, name, &zxdg_output_manager_v1_interface, version, 3);
  } else if (is(wp_viewporter_interface)) {
    BindTo(viewporter, registry, name, &wp_viewporter_interface, version, 1);
  } else if (is(wp_fractional_scale_manager_v1_interface)) {
    BindTo(fractionalScale, registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (is(ext_session_lock_manager_v1_interface)) {
    BindTo(sessionLock, registry, name, &ext_session_lock_manager_v1_interface, version, 1);
  } else if (is(xdg_wm_base_interface)) {
    // A proxy takes a listener only once, so a second announcement must not reach the call below.
    if (wmBase != nullptr) return true;
    BindTo(wmBase, registry, name, &xdg_wm_base_interface, version, 1);
    // Static because libwayland keeps the pointer, not a copy.
    static const xdg_wm_base_listener kPingListener{AnswerPing};
    xdg_wm_base_add_listener(wmBase, &kPingListener, nullptr);
  } else {
    return false;
  }
  return true;
}

// The xdg surfaces must be gone by now, as destroying their wm_base first is a protocol error.
// Every slot but the display is null afterwards, so a second call does nothing and the connection
// stays open for its owner.
void WaylandGlobals::Destroy() {
  if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
  if (sessionLock != nullptr) ext_session_lock_manager_v1_destroy(sessionLock);
  if (fractionalScale != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScale);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (outputManager != nullptr) zxdg_output_manager_v1_destroy(outputManager);
  // Version 1 of layer shell has no destructor request; the proxy goes alone.
  if (layerShell != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell));
  if (shm != nullptr) wl_shm_destroy(shm);
  if (subcompositor != nullptr) wl_subcompositor_destroy(subcompositor);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
  *this = WaylandGlobals{display};
}

namespace {

// Only ever sets the flag, so the order of the announcements does not matter.
void NoteShowShell(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 ||
      std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    *static_cast<bool*>(data) = true;
  }
}

// libwayland aborts on an event whose handler is null, so this one has to exist.
void IgnoreRemoval(void*, wl_registry*, std::uint32_t) {}

}  // namespace

bool CompositorOffersShowShell() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener kListener{NoteShowShell, IgnoreRemoval};
  wl_registry_add_listener(registry, &kListener, &offered);
  // The globals arrive as events; the roundtrip returns once those sent in answer to get_registry
  // have been handled, and the flag is final for this check.
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

}  // namespace dalvane::wayland
