// dalvane-test-inhibitor: what a video player does on Wayland, for the idle
// start's tests: a small window shown on the screen, holding an idle
// inhibitor (zwp_idle_inhibitor_v1) until the program is ended. Compositors
// honour an inhibitor only on a surface that is visible, so the window has
// a buffer. It says "inhibiting" on stdout once the inhibitor is made.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Shared between main and the listeners, which get it as their data pointer. The pointers stay
// null for interfaces the compositor does not announce; `configured` turns true with the first
// configure event.
struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zwp_idle_inhibit_manager_v1* inhibitManager = nullptr;
  bool configured = false;
};

// Runs once for each announced global, during main's first roundtrip. Binding version 1 is enough
// for the requests used here and keeps events of later versions away.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    globals->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    globals->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    globals->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0) {
    globals->inhibitManager = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
// A client that leaves pings unanswered may be treated as hung, so main has to keep dispatching.
void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  // xdg-shell wants the configure acknowledged before the commit that attaches the first buffer.
  xdg_surface_ack_configure(surface, serial);
  static_cast<Globals*>(data)->configured = true;
}
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelClose(void*, xdg_toplevel*) {}

// Makes a shared-memory buffer with 4 bytes a pixel: for 64 x 64 the stride is 256 and the size
// 16384 bytes. Returns null when the memory cannot be had.
wl_buffer* WhiteBuffer(wl_shm* shm, int width, int height) {
  const int stride = width * 4;
  const int size = stride * height;
  const int fd = memfd_create("dalvane-test-inhibitor", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  // All bytes 0xFF make each colour channel full, which is white; XRGB ignores the fourth byte.
  std::memset(pixels, 0xFF, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive on the compositor's side, and libwayland duplicated
  // the descriptor when the request was made, so both can go here.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  Globals globals;
  static const wl_registry_listener kRegistry{OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &globals);
  // The roundtrip returns after the compositor has announced its globals, so a pointer still null
  // below means the interface is not offered.
  wl_display_roundtrip(display);
  if (!globals.compositor || !globals.shm || !globals.wmBase || !globals.inhibitManager) {
    std::fprintf(stderr, "the compositor lacks what an inhibitor needs\n");
    return 1;
  }
  static const xdg_wm_base_listener kPing{OnPing};
  xdg_wm_base_add_listener(globals.wmBase, &kPing, nullptr);
  wl_surface* surface = wl_compositor_create_surface(globals.compositor);
  xdg_surface* window = xdg_wm_base_get_xdg_surface(globals.wmBase, surface);
  static const xdg_surface_listener kSurface{OnSurfaceConfigure};
  xdg_surface_add_listener(window, &kSurface, &globals);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(window);
  // The two null handlers are for events added in later versions of xdg_toplevel; with xdg_wm_base
  // bound at version 1 they do not arrive.
  static const xdg_toplevel_listener kToplevel{OnToplevelConfigure, OnToplevelClose, nullptr, nullptr};
  xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
  xdg_toplevel_set_title(toplevel, "a video");
  // A first commit without a buffer asks for the initial configure. Attaching one before that is a
  // protocol error, so the loop below waits for the event.
  wl_surface_commit(surface);
  while (!globals.configured) {
    if (wl_display_dispatch(display) < 0) return 1;
  }
  wl_buffer* buffer = WhiteBuffer(globals.shm, 64, 64);
  if (buffer == nullptr) return 1;
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage(surface, 0, 0, 64, 64);
  wl_surface_commit(surface);
  // The inhibitor is not kept in a variable: it lasts until the connection closes, when the
  // program ends.
  zwp_idle_inhibit_manager_v1_create_inhibitor(globals.inhibitManager, surface);
  // Makes sure the compositor has handled the requests before the line below announces them.
  wl_display_roundtrip(display);
  std::printf("inhibiting\n");
  // stdout is fully buffered when it is a pipe or a file, so without the flush a waiting reader
  // would not see the line.
  std::fflush(stdout);
  // Holds the window and answers pings until the connection fails, which is taken as a normal end.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
