/*
 * Opens the display and sorts what the registry announces. Single globals are bound at once;
 * outputs and seats go to the watcher, or wait in m_announced until Watch is called. Other
 * interfaces are dropped.
 */
#include "saver/wayland/WaylandConnection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace dalvane::wayland {

std::unique_ptr<WaylandConnection> WaylandConnection::Open() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  std::unique_ptr<WaylandConnection> connection(new WaylandConnection());
  // Stored first, so that the destructor disconnects if the roundtrip below fails.
  connection->m_globals.display = display;
  connection->m_registry = wl_display_get_registry(display);
  static const wl_registry_listener kListener{OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(connection->m_registry, &kListener, connection.get());
  // Waits until the compositor has announced its present globals, so they are bound when Open
  // returns.
  if (wl_display_roundtrip(display) < 0) return nullptr;
  return connection;
}

// Proxies go before the display they belong to; the flush sends their destroy requests while the
// connection still stands.
WaylandConnection::~WaylandConnection() {
  m_globals.Destroy();
  if (m_registry != nullptr) wl_registry_destroy(m_registry);
  if (m_globals.display != nullptr) {
    wl_display_flush(m_globals.display);
    wl_display_disconnect(m_globals.display);
  }
}

// With null, later announcements are collected again for the next watcher.
void WaylandConnection::Watch(Watcher* watcher) {
  m_watcher = watcher;
  if (watcher == nullptr) return;
  for (const Announcement& announcement : m_announced) watcher->Announced(announcement);
  m_announced.clear();
}

void WaylandConnection::OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                                 uint32_t version) {
  auto* self = static_cast<WaylandConnection*>(data);
  if (self->m_globals.Bind(registry, name, interface, version)) return;
  const bool seat = std::strcmp(interface, wl_seat_interface.name) == 0;
  if (!seat && std::strcmp(interface, wl_output_interface.name) != 0) return;
  const Announcement announcement{name, version, seat};
  if (self->m_watcher != nullptr) {
    self->m_watcher->Announced(announcement);
  } else {
    self->m_announced.push_back(announcement);
  }
}

void WaylandConnection::OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
  auto* self = static_cast<WaylandConnection*>(data);
  // An output or seat gone before anyone watched must not be handed over later.
  std::erase_if(self->m_announced, [name](const Announcement& a) { return a.name == name; });
  if (self->m_watcher != nullptr) self->m_watcher->Removed(name);
}

}  // namespace dalvane::wayland
