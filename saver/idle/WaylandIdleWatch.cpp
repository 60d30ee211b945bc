#include "saver/idle/WaylandIdleWatch.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace dalvane::idle {

std::unique_ptr<WaylandIdleWatch> WaylandIdleWatch::Connect() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  std::unique_ptr<WaylandIdleWatch> watch(new WaylandIdleWatch());
  watch->m_display = display;
  watch->m_registry = wl_display_get_registry(display);
  static const wl_registry_listener kListener{OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(watch->m_registry, &kListener, watch.get());
  if (wl_display_roundtrip(display) < 0) return nullptr;
  return watch;
}

void WaylandIdleWatch::OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* self = static_cast<WaylandIdleWatch*>(data);
  // The first seat: the one a desktop session has. Version 1 of each is all that is used.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->m_seat == nullptr) {
    self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 && self->m_notifier == nullptr) {
    self->m_notifier =
        static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
  } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0 && self->m_kdeIdle == nullptr) {
    self->m_kdeIdle = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
  }
}

WaylandIdleWatch::~WaylandIdleWatch() {
  DropNotification();
  if (m_notifier != nullptr) ext_idle_notifier_v1_destroy(m_notifier);
  // Version 1 of the KDE protocol has no destructor request; the proxy goes alone.
  if (m_kdeIdle != nullptr) org_kde_kwin_idle_destroy(m_kdeIdle);
  if (m_seat != nullptr) wl_seat_destroy(m_seat);
  if (m_registry != nullptr) wl_registry_destroy(m_registry);
  wl_display_disconnect(m_display);
}

void WaylandIdleWatch::DropNotification() {
  if (m_notification != nullptr) ext_idle_notification_v1_destroy(m_notification);
  if (m_kdeTimeout != nullptr) org_kde_kwin_idle_timeout_release(m_kdeTimeout);
  m_notification = nullptr;
  m_kdeTimeout = nullptr;
}

// A new notification object counts its time from its making, or from the
// next input: what Watch promises, so the old one is simply replaced.
void WaylandIdleWatch::Watch(std::chrono::milliseconds idleTime) {
  DropNotification();
  const auto milliseconds = static_cast<uint32_t>(idleTime.count());
  if (m_useKde) {
    m_kdeTimeout = org_kde_kwin_idle_get_idle_timeout(m_kdeIdle, m_seat, milliseconds);
    static const org_kde_kwin_idle_timeout_listener kListener{OnKdeIdle, OnKdeResumed};
    org_kde_kwin_idle_timeout_add_listener(m_kdeTimeout, &kListener, this);
  } else {
    m_notification = ext_idle_notifier_v1_get_idle_notification(m_notifier, milliseconds, m_seat);
    static const ext_idle_notification_v1_listener kListener{OnIdled, OnResumed};
    ext_idle_notification_v1_add_listener(m_notification, &kListener, this);
  }
}

void WaylandIdleWatch::OnIdled(void* data, ext_idle_notification_v1*) { static_cast<WaylandIdleWatch*>(data)->Idled(); }

void WaylandIdleWatch::OnKdeIdle(void* data, org_kde_kwin_idle_timeout*) {
  static_cast<WaylandIdleWatch*>(data)->Idled();
}

int WaylandIdleWatch::Descriptor() const { return wl_display_get_fd(m_display); }

short WaylandIdleWatch::Events() const { return static_cast<short>(POLLIN | (m_wantsWrite ? POLLOUT : 0)); }

bool WaylandIdleWatch::Flush() {
  if (wl_display_dispatch_pending(m_display) < 0) return false;
  // A full socket is waited on with the rest; anything else is the end.
  m_wantsWrite = wl_display_flush(m_display) < 0;
  return !m_wantsWrite || errno == EAGAIN;
}

bool WaylandIdleWatch::Dispatch(short readyEvents) {
  // Only a readable descriptor is read, so the read never blocks.
  if ((readyEvents & (POLLIN | POLLERR | POLLHUP)) == 0) return true;
  return wl_display_dispatch(m_display) >= 0;
}

}  // namespace dalvane::idle
