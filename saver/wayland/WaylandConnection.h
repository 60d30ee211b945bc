// The connection to the compositor: its globals, and the outputs and seats
// it announces and takes away while the show runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "saver/wayland/WaylandGlobals.h"

struct wl_registry;

namespace dalvane::wayland {

class WaylandConnection {
 public:
  struct Announcement {
    std::uint32_t name = 0;
    std::uint32_t version = 0;
    bool seat = false;  // else an output
  };
  class Watcher {
   public:
    virtual ~Watcher() = default;
    virtual void Announced(const Announcement& announcement) = 0;
    virtual void Removed(std::uint32_t name) = 0;
  };

  // Nothing when no compositor answers on WAYLAND_DISPLAY.
  static std::unique_ptr<WaylandConnection> Open();
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* Display() const { return m_globals.display; }
  wl_registry* Registry() const { return m_registry; }
  const WaylandGlobals& Globals() const { return m_globals; }
  // Hands over what was announced so far, and from then on what comes and goes.
  void Watch(Watcher* watcher);

 private:
  WaylandConnection() = default;
  static void OnGlobal(void*, wl_registry*, uint32_t name, const char* interface, uint32_t version);
  static void OnGlobalRemove(void*, wl_registry*, uint32_t name);

  WaylandGlobals m_globals;
  wl_registry* m_registry = nullptr;
  std::vector<Announcement> m_announced;
  Watcher* m_watcher = nullptr;
};

}  // namespace dalvane::wayland
