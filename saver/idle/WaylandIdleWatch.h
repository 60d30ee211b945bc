// The compositor's own idle notifications: ext_idle_notifier_v1 (KWin, sway
// 1.8 and later, Hyprland, niri, labwc, wayfire) or org_kde_kwin_idle (sway
// 1.7). Both hold back while a client's idle inhibitor is active, so a video
// playing keeps the show away without anything of ours.
#pragma once

#include <memory>

#include "saver/idle/IdleWatch.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace dalvane::idle {

class WaylandIdleWatch final : public IdleWatch {
 public:
  // Nothing when no compositor answers on WAYLAND_DISPLAY.
  static std::unique_ptr<WaylandIdleWatch> Connect();
  ~WaylandIdleWatch() override;
  WaylandIdleWatch(const WaylandIdleWatch&) = delete;
  WaylandIdleWatch& operator=(const WaylandIdleWatch&) = delete;

  bool OffersNotifier() const { return m_notifier != nullptr && m_seat != nullptr; }
  bool OffersKdeIdle() const { return m_kdeIdle != nullptr && m_seat != nullptr; }
  // Which of the two the watch uses; the notifier when false.
  void UseKdeIdle(bool kde) { m_useKde = kde; }

  void Watch(std::chrono::milliseconds idleTime) override;
  int Descriptor() const override;
  short Events() const override;
  bool Flush() override;
  bool Dispatch(short readyEvents) override;

 private:
  WaylandIdleWatch() = default;
  static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  static void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
  static void OnIdled(void* data, ext_idle_notification_v1*);
  static void OnKdeIdle(void* data, org_kde_kwin_idle_timeout*);
  static void OnResumed(void*, ext_idle_notification_v1*) {}
  static void OnKdeResumed(void*, org_kde_kwin_idle_timeout*) {}
  void DropNotification();

  wl_display* m_display = nullptr;
  wl_registry* m_registry = nullptr;
  wl_seat* m_seat = nullptr;
  ext_idle_notifier_v1* m_notifier = nullptr;
  org_kde_kwin_idle* m_kdeIdle = nullptr;
  ext_idle_notification_v1* m_notification = nullptr;
  org_kde_kwin_idle_timeout* m_kdeTimeout = nullptr;
  bool m_useKde = false;
  bool m_wantsWrite = false;
};

}  // namespace dalvane::idle
