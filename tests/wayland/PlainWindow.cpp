// dalvane-test-window: an ordinary window (an xdg_toplevel) of one colour,
// the size the compositor gives it, until it is ended; for the tests that
// the background show lies below every window.
//
// Usage: dalvane-test-window RRGGBB
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace {

// The state that main and the listeners share, handed to them as their user data. The three
// globals stay null until OnGlobal binds them. It lives in main's frame, which outlasts the event
// loop.
struct Window {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* shell = nullptr;
  wl_surface* surface = nullptr;
  std::uint32_t colour = 0;
  // The size until the compositor names one: after a first configure of 0 x 0 the window is drawn
  // at 640 x 480.
  int width = 640, height = 480;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* window = static_cast<Window*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    window->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    window->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    window->shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

void OnPing(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }

// Only notes the size. xdg-shell sends the surface's own configure after this one, and
// OnSurfaceConfigure draws then. A zero leaves that dimension to the client, so the last size
// stays unless both are given.
void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  auto* window = static_cast<Window*>(data);
  if (width > 0 && height > 0) {
    window->width = width;
    window->height = height;
  }
}

void OnToplevelClose(void*, xdg_toplevel*) { std::exit(0); }

// A new buffer of the window's size, all of its colour, for each configure.
void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  auto* window = static_cast<Window*>(data);
  // The acknowledgement has to come before the commit below, which is the answer to this
  // configure.
  xdg_surface_ack_configure(surface, serial);
  // Four bytes a pixel, rows without padding: 640 x 480 gives a stride of 2560 and 1228800 bytes.
  const int stride = window->width * 4;
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(window->height);
  const int fd = memfd_create("dalvane-test-window", MFD_CLOEXEC);
  // A new memfd is empty. Without the ftruncate, the writes through the mapping would end in
  // SIGBUS.
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) std::exit(1);
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) std::exit(1);
  auto* pixels = static_cast<std::uint32_t*>(memory);
  for (std::size_t i = 0; i < bytes / 4; ++i) pixels[i] = 0xFF000000u | window->colour;
  wl_shm_pool* pool = wl_shm_create_pool(window->shm, fd, static_cast<int32_t>(bytes));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, window->width, window->height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive on the compositor's side, and libwayland has
  // duplicated the descriptor for sending, so both can go here.
  wl_shm_pool_destroy(pool);
  close(fd);
  // Attach and damage are only pending state; the commit applies them together.
  wl_surface_attach(window->surface, buffer, 0, 0);
  wl_surface_damage(window->surface, 0, 0, window->width, window->height);
  wl_surface_commit(window->surface);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: dalvane-test-window RRGGBB\n", stderr);
    return 2;
  }
  Window window;
  // Base 16, cut to 24 bits: "00FF00" becomes 0x00FF00. Text that starts with no hex digit gives
  // 0, which is black.
  window.colour = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 16)) & 0xFFFFFFu;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener kRegistry{OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(registry, &kRegistry, &window);
  // Returns once the compositor has announced its globals, so OnGlobal has run for them before the
  // check below.
  wl_display_roundtrip(display);
  if (window.compositor == nullptr || window.shm == nullptr || window.shell == nullptr) return 1;
  static const xdg_wm_base_listener kShell{OnPing};
  xdg_wm_base_add_listener(window.shell, &kShell, nullptr);
  window.surface = wl_compositor_create_surface(window.compositor);
  xdg_surface* surface = xdg_wm_base_get_xdg_surface(window.shell, window.surface);
  static const xdg_surface_listener kSurface{OnSurfaceConfigure};
  xdg_surface_add_listener(surface, &kSurface, &window);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
  // Every event has a handler, newer ones included: a null one would be called.
  static const xdg_toplevel_listener kToplevel{OnToplevelConfigure, OnToplevelClose,
                                               [](void*, xdg_toplevel*, int32_t, int32_t) {},
                                               [](void*, xdg_toplevel*, wl_array*) {}};
  xdg_toplevel_add_listener(toplevel, &kToplevel, &window);
  xdg_toplevel_set_title(toplevel, "dalvane-test-window");
  // A commit without a buffer, as xdg-shell demands: it asks for the first configure, and
  // attaching a buffer before that is a protocol error.
  wl_surface_commit(window.surface);
  // Blocks for events until the connection fails. The window thus also ends with status 0 when the
  // compositor goes away.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
